#include "engine/gl/Shaders.h"

namespace nw::gl::shaders {

// Light i: position (w = 0 directional, 1 point, 2 spot), direction (w = cosine of the cone's
// edge), colour times intensity (w = range).
#define NW_LIGHT_BLOCK                                                                   \
  "uniform vec4 uLightPos[12];\n"                                                        \
  "uniform vec4 uLightDir[12];\n"                                                        \
  "uniform vec4 uLightColor[12];\n"                                                      \
  "vec3 lightAt(int i, vec3 P, vec3 N) {\n"                                              \
  "  vec4 pos = uLightPos[i];\n"                                                         \
  "  vec3 L = -uLightDir[i].xyz;\n"                                                      \
  "  float att = 1.0;\n"                                                                 \
  "  if (pos.w > 0.5) {\n"                                                               \
  "    vec3 d = pos.xyz - P;\n"                                                          \
  "    float dist = length(d);\n"                                                        \
  "    L = d / max(dist, 1e-4);\n"                                                       \
  "    float x = dist / max(uLightColor[i].w, 1e-3);\n"                                  \
  "    float f = clamp(1.0 - x * x, 0.0, 1.0);\n"                                        \
  "    att = f * f;\n"                                                                   \
  "    if (pos.w > 1.5) {\n"                                                             \
  "      float c = dot(-L, uLightDir[i].xyz);\n"                                         \
  "      float edge = uLightDir[i].w;\n"                                                 \
  "      att *= smoothstep(edge, mix(edge, 1.0, 0.25), c);\n"                            \
  "    }\n"                                                                              \
  "  }\n"                                                                                \
  "  return uLightColor[i].rgb * (att * max(dot(N, L), 0.0));\n"                         \
  "}\n"

const char* const kLitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "uniform mat3 uNormalMatrix;\n"
    "uniform vec4 uUvTransform;\n"  // scale xy, offset zw
    "uniform int uPixelLights;\n"
    "uniform int uVertexLights;\n"
    NW_LIGHT_BLOCK
    "out vec3 vWorldPos;\n"
    "out vec3 vNormal;\n"
    "out vec2 vUv;\n"
    "out vec3 vVertexLight;\n"
    "void main() {\n"
    "  vec4 world = uModel * vec4(aPos, 1.0);\n"
    "  vWorldPos = world.xyz;\n"
    "  vNormal = normalize(uNormalMatrix * aNormal);\n"
    "  vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n"
    "  vec3 light = vec3(0.0);\n"
    "  for (int i = uPixelLights; i < uPixelLights + uVertexLights; ++i) light += lightAt(i, vWorldPos, vNormal);\n"
    "  vVertexLight = light;\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n";

const char* const kLitFragment =
    "#version 330 core\n"
    "precision highp float;\n"
    "in vec3 vWorldPos;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec3 vVertexLight;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform vec3 uAmbient;\n"
    "uniform int uUnlit;\n"
    "uniform int uPixelLights;\n"
    "uniform int uFogMode;\n"  // 0 off, 1 linear, 2 exponential, 3 exponential squared
    "uniform vec4 uFogColor;\n"
    "uniform vec3 uFogParams;\n"  // density, start, end
    "uniform vec3 uCameraPos;\n"
    NW_LIGHT_BLOCK
    "layout(location = 0) out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 base = texture(uTexture, vUv) * uColor;\n"
    "  if (base.a < 0.004) discard;\n"
    "  vec3 rgb = base.rgb;\n"
    "  if (uUnlit == 0) {\n"
    "    vec3 N = normalize(vNormal);\n"
    "    if (!gl_FrontFacing) N = -N;\n"
    "    vec3 light = uAmbient + vVertexLight;\n"
    "    for (int i = 0; i < uPixelLights; ++i) light += lightAt(i, vWorldPos, N);\n"
    "    rgb = rgb * light;\n"
    "  }\n"
    "  rgb += uEmission;\n"
    "  if (uFogMode > 0) {\n"
    "    float d = length(vWorldPos - uCameraPos);\n"
    "    float f;\n"
    "    if (uFogMode == 1) f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);\n"
    "    else if (uFogMode == 2) f = exp(-uFogParams.x * d);\n"
    "    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));\n"
    "    rgb = mix(uFogColor.rgb, rgb, f);\n"
    "  }\n"
    "  fragColor = vec4(rgb, base.a);\n"
    "}\n";

const char* const kQuadVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uMatrix;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "  vUv = aUv;\n"
    "  vColor = aColor;\n"
    "  gl_Position = uMatrix * vec4(aPos, 1.0);\n"
    "}\n";

const char* const kQuadFragment =
    "#version 330 core\n"
    "precision mediump float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    "void main() { fragColor = texture(uTexture, vUv) * vColor; }\n";

// One direction of a separable Gaussian; run twice.
const char* const kBlurFragment =
    "#version 330 core\n"
    "precision mediump float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec2 uStep;\n"  // texel step times the radius, along one axis
    "layout(location = 0) out vec4 fragColor;\n"
    "void main() {\n"
    "  const float w0 = 0.2270270270, w1 = 0.3162162162, w2 = 0.0702702703;\n"
    "  vec4 c = texture(uTexture, vUv) * w0;\n"
    "  c += (texture(uTexture, vUv + uStep * 1.3846153846) + texture(uTexture, vUv - uStep * 1.3846153846)) * w1;\n"
    "  c += (texture(uTexture, vUv + uStep * 3.2307692308) + texture(uTexture, vUv - uStep * 3.2307692308)) * w2;\n"
    "  fragColor = c;\n"
    "}\n";

// The scene picture onto the screen: vignette and film grain on the way.
const char* const kCompositeFragment =
    "#version 330 core\n"
    "precision highp float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform float uVignette;\n"  // 0 = none
    "uniform float uGrain;\n"     // 0..1
    "uniform float uSeed;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    "float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233)) + uSeed) * 43758.5453); }\n"
    "void main() {\n"
    "  vec3 c = texture(uTexture, vUv).rgb;\n"
    "  if (uVignette > 0.0) {\n"
    "    vec2 d = vUv - 0.5;\n"
    "    c *= clamp(1.0 - dot(d, d) * 2.0 * uVignette, 0.0, 1.0);\n"
    "  }\n"
    "  if (uGrain > 0.0) c += (hash(gl_FragCoord.xy) - 0.5) * 0.5 * uGrain;\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

}  // namespace nw::gl::shaders
