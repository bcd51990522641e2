#pragma once
// The GLSL of the renderer. Every stage is `#version 330 core` written within what OpenGL ES 3.0
// also accepts (no geometry stages, no integer textures, explicit outputs), so a phone build only
// swaps the version line.
namespace nw::gl::shaders {

inline constexpr int kMaxLights = 12;  // pixel lights plus the vertex-lit rest
inline constexpr int kMaxShadowMatrices = 13;  // a spot light's one and two point lights' six
inline constexpr int kMaxBones = 32;  // bone matrices a skinned mesh may send

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;  // the shadow pass
extern const char* const kDepthFragment;
extern const char* const kQuadVertex;    // UI, text and full-screen passes: position, uv, colour
extern const char* const kQuadFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

}  // namespace nw::gl::shaders
