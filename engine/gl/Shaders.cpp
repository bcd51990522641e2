#include "engine/gl/Shaders.h"

namespace nw::gl::shaders {

// Light i: position (w = 0 directional, 1 point, 2 spot), direction (w = cosine of the cone's
// edge), colour times intensity (w = range). A light with a room (box min w = 1) stops at the
// room's walls: nothing outside the box receives it.
#define NW_LIGHT_BLOCK                                                                   \
  "uniform vec4 uLightPos[12];\n"                                                        \
  "uniform vec4 uLightDir[12];\n"                                                        \
  "uniform vec4 uLightColor[12];\n"                                                      \
  "uniform vec4 uLightBoxMin[12];\n"                                                     \
  "uniform vec4 uLightBoxMax[12];\n"                                                     \
  "vec3 lightAt(int i, vec3 P, vec3 N) {\n"                                              \
  "  vec4 pos = uLightPos[i];\n"                                                         \
  "  if (uLightBoxMin[i].w > 0.5 && (any(lessThan(P, uLightBoxMin[i].xyz)) ||\n"         \
  "      any(greaterThan(P, uLightBoxMax[i].xyz)))) return vec3(0.0);\n"                 \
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

// Skinned meshes: each vertex follows up to four bones by its weights. uSkinned is 0 for every
// other mesh, whose vertex arrays carry no bone attributes.
#define NW_SKIN_BLOCK                                                                    \
  "layout(location = 4) in vec4 aBones;\n"                                               \
  "layout(location = 5) in vec4 aWeights;\n"                                             \
  "uniform int uSkinned;\n"                                                              \
  "uniform mat4 uBones[32];\n"                                                           \
  "mat4 skinMatrix() {\n"                                                                \
  "  if (uSkinned == 0) return mat4(1.0);\n"                                             \
  "  return uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y +\n" \
  "         uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;\n"  \
  "}\n"

const char* const kLitVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 aTangent;\n"  // w: which way the bitangent points
    NW_SKIN_BLOCK
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "uniform mat3 uNormalMatrix;\n"
    "uniform mat3 uRotation;\n"     // the model's rotation without its scale
    "uniform vec4 uUvTransform;\n"  // scale xy, offset zw
    "uniform float uTileSize;\n"    // > 0: the texture repeats every this many metres over the box's faces
    "uniform int uPixelLights;\n"
    "uniform int uVertexLights;\n"
    NW_LIGHT_BLOCK
    "out vec3 vWorldPos;\n"
    "out vec3 vNormal;\n"
    "out vec3 vTangent;\n"
    "out vec3 vBitangent;\n"
    "out vec2 vUv;\n"
    "out vec3 vVertexLight;\n"
    "void main() {\n"
    "  mat4 skin = skinMatrix();\n"
    "  vec3 normal = mat3(skin) * aNormal;\n"
    "  vec4 world = uModel * (skin * vec4(aPos, 1.0));\n"
    "  vWorldPos = world.xyz;\n"
    "  vNormal = normalize(uNormalMatrix * normal);\n"
    "  if (uTileSize > 0.0) {\n"
    // Walls, floors and furniture boxes: the texture laid over each face in metres, in the
    // object's own turn, so neighbouring boxes continue each other's pattern and a 5 m wall shows
    // the pattern repeat rather than one stretched picture.
    "    vec3 m = (transpose(uRotation) * world.xyz) / uTileSize;\n"
    "    vec3 n = abs(normal);\n"
    "    vec3 T, B;\n"
    "    if (n.x >= n.y && n.x >= n.z) { vUv = m.zy; T = uRotation[2]; B = uRotation[1]; }\n"
    "    else if (n.y >= n.z) { vUv = m.xz; T = uRotation[0]; B = uRotation[2]; }\n"
    "    else { vUv = m.xy; T = uRotation[0]; B = uRotation[1]; }\n"
    "    vUv = vUv * uUvTransform.xy + uUvTransform.zw;\n"
    "    vTangent = T;\n"
    "    vBitangent = B;\n"
    "  } else {\n"
    "    vUv = aUv * uUvTransform.xy + uUvTransform.zw;\n"
    "    vTangent = normalize(mat3(uModel) * (mat3(skin) * aTangent.xyz));\n"
    "    vBitangent = cross(vNormal, vTangent) * (aTangent.w < 0.0 ? -1.0 : 1.0);\n"
    "  }\n"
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
    "in vec3 vTangent;\n"
    "in vec3 vBitangent;\n"
    "in vec2 vUv;\n"
    "in vec3 vVertexLight;\n"
    "uniform sampler2D uTexture;\n"
    "uniform sampler2D uNormalMap;\n"  // tangent space; the flat one without a map
    "uniform float uBumpScale;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform vec3 uAmbient;\n"
    "uniform int uUnlit;\n"
    "uniform int uPixelLights;\n"
    "uniform int uFogMode;\n"  // 0 off, 1 linear, 2 exponential, 3 exponential squared
    "uniform vec4 uFogColor;\n"
    "uniform vec3 uFogParams;\n"  // density, start, end
    "uniform vec3 uCameraPos;\n"
    // Shadows: one depth atlas; light i's first matrix in x (< 0: no shadow), y 1 for a point
    // light's six faces, z the filter's reach in texels (0: one tap).
    "uniform sampler2DShadow uShadowMap;\n"
    "uniform mat4 uShadowMatrix[13];\n"
    "uniform vec4 uLightShadow[12];\n"
    "uniform float uShadowTexel;\n"
    "uniform float uShadowDistance;\n"
    NW_LIGHT_BLOCK
    "layout(location = 0) out vec4 fragColor;\n"
    "float shadowOf(int i, vec3 P, vec3 N) {\n"
    "  vec4 s = uLightShadow[i];\n"
    "  if (s.x < 0.0 || length(P - uCameraPos) > uShadowDistance) return 1.0;\n"
    "  int m = int(s.x);\n"
    "  vec3 d = P - uLightPos[i].xyz;\n"
    "  if (s.y > 0.5) {\n"
    "    vec3 a = abs(d);\n"
    "    if (a.x >= a.y && a.x >= a.z) m += d.x > 0.0 ? 0 : 1;\n"
    "    else if (a.y >= a.z) m += d.y > 0.0 ? 2 : 3;\n"
    "    else m += d.z > 0.0 ? 4 : 5;\n"
    "  }\n"
    // Pushed off the surface by about a texel of the map where it lands, against acne.
    "  vec4 c = uShadowMatrix[m] * vec4(P + N * (0.01 + 0.012 * length(d)), 1.0);\n"
    "  c.xyz /= c.w;\n"
    "  if (c.z >= 1.0) return 1.0;\n"
    "  if (s.z < 0.5) return texture(uShadowMap, c.xyz);\n"
    "  float sum = 0.0;\n"
    "  for (int y = -1; y <= 1; ++y)\n"
    "    for (int x = -1; x <= 1; ++x) sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * s.z * uShadowTexel, c.z));\n"
    "  return sum / 9.0;\n"
    "}\n"
    "void main() {\n"
    "  vec4 base = texture(uTexture, vUv) * uColor;\n"
    "  if (base.a < 0.004) discard;\n"
    "  vec3 rgb = base.rgb;\n"
    "  if (uUnlit == 0) {\n"
    "    vec3 G = normalize(vNormal);\n"
    "    float side = gl_FrontFacing ? 1.0 : -1.0;\n"
    "    G *= side;\n"
    "    vec3 t = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;\n"
    "    t.xy *= uBumpScale;\n"
    "    vec3 N = normalize(mat3(vTangent, vBitangent * side, G) * t);\n"
    "    vec3 light = uAmbient + vVertexLight;\n"
    "    for (int i = 0; i < uPixelLights; ++i) {\n"
    "      vec3 l = lightAt(i, vWorldPos, N);\n"
    "      if (dot(l, l) > 0.0 && uLightShadow[i].x >= 0.0) l *= shadowOf(i, vWorldPos, G);\n"
    "      light += l;\n"
    "    }\n"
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

// The shadow pass: depth only.
const char* const kDepthVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    NW_SKIN_BLOCK
    "uniform mat4 uModel;\n"
    "uniform mat4 uViewProj;\n"
    "void main() { gl_Position = uViewProj * (uModel * (skinMatrix() * vec4(aPos, 1.0))); }\n";

const char* const kDepthFragment =
    "#version 330 core\n"
    "void main() {}\n";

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
