#pragma once
// The GLSL of the renderer. Every stage is `#version 330 core` written within what OpenGL ES 3.0
// also accepts (no geometry stages, no integer textures, explicit outputs), so a phone build only
// swaps the version line.
#include <string>

namespace nw::gl::shaders {

inline constexpr int kMaxLights = 12;  // pixel lights plus the vertex-lit rest
inline constexpr int kMaxShadowMatrices = 13;  // a spot light's one and two point lights' six
inline constexpr int kMaxBones = 32;  // bone matrices a skinned mesh may send

// What one lit draw needs of the fragment stage; each combination is its own program.
struct LitVariant {
  int spotShadows = 0;  // 0 or 1: light 0 is the flashlight with its shadow
  int cubeShadows = 0;  // lamps after it with six-face shadows
  int plainLights = 0;  // per-pixel lights without shadows after those
  int softShadows = 0;  // four filtered taps instead of one
  int normalMap = 0;
  int fogMode = 0;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
  int alphaTest = 0;  // see-through: drops empty texels and keeps coverage in alpha
  int unlit = 0;
  int Key() const {
    return spotShadows | cubeShadows << 1 | plainLights << 3 | softShadows << 7 | normalMap << 8 | fogMode << 9 |
           alphaTest << 11 | unlit << 12;
  }
};

extern const char* const kLitVertex;
std::string LitFragment(const LitVariant& variant);
extern const char* const kDepthVertex;  // the shadow pass
extern const char* const kDepthFragment;
extern const char* const kQuadVertex;    // UI, text and full-screen passes: position, uv, colour
extern const char* const kQuadFragment;
extern const char* const kBlurFragment;
extern const char* const kGlowFragment;  // bloom's bright parts and the flashlight's beam

// The effects of the one pass that puts the scene on the screen.
struct CompositeVariant {
  bool bloom = false, aberration = false, toneMapping = false, colorGrading = false, vignette = false, grain = false;
  int Key() const {
    return bloom | aberration << 1 | toneMapping << 2 | colorGrading << 3 | vignette << 4 | grain << 5;
  }
};
std::string CompositeFragment(const CompositeVariant& variant);

}  // namespace nw::gl::shaders
