#include "engine/gl/Shaders.h"

#include <initializer_list>
#include <string>
#include <utility>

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

// The lit surfaces' fragment stage, built for one combination of what an object needs: a software
// renderer runs every branch of a shader for every pixel, so what a draw does not need is left out
// rather than skipped at run time. Pixel lights come in this order: the spot light casting shadows
// (the flashlight), the lamps casting six-face shadows, then the lights without shadows.
const char* const kLitFragmentBody =
    "precision highp float;\n"
    "in vec3 vWorldPos;\n"
    "in vec3 vNormal;\n"
    "in vec3 vTangent;\n"
    "in vec3 vBitangent;\n"
    "in vec2 vUv;\n"
    "in vec3 vVertexLight;\n"
    "uniform sampler2D uTexture;\n"
    "uniform sampler2D uNormalMap;\n"  // tangent space
    "uniform float uBumpScale;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec4 uFogColor;\n"
    "uniform vec3 uFogParams;\n"  // density, start, end
    "uniform vec3 uCameraPos;\n"
    // Shadows: one depth atlas; light i's first matrix in uLightShadow[i].x.
    "uniform sampler2DShadow uShadowMap;\n"
    "uniform mat4 uShadowMatrix[13];\n"
    "uniform mat4 uSpotShadowMatrix;\n"
    "uniform vec4 uLightShadow[12];\n"
    "uniform float uShadowTexel;\n"
    "uniform float uShadowSoftness;\n"  // reach of the soft edge, in texels
    "uniform float uShadowDistance;\n"
    NW_LIGHT_BLOCK
    "layout(location = 0) out vec4 fragColor;\n"
    "#if SPOT_SHADOWS + CUBE_SHADOWS > 0\n"
    "float filtered(vec4 c) {\n"
    "  c.xyz /= c.w;\n"
    // Each tap compares four texels at once; four taps a texel or two apart make the soft edge.
    "#if SOFT_SHADOWS\n"
    "  vec2 r = vec2(uShadowSoftness * uShadowTexel);\n"
    "  float lit = texture(uShadowMap, vec3(c.xy + vec2(-r.x, -r.y), c.z)) + texture(uShadowMap, vec3(c.xy + vec2(r.x, -r.y), c.z)) +\n"
    "              texture(uShadowMap, vec3(c.xy + vec2(-r.x, r.y), c.z)) + texture(uShadowMap, vec3(c.xy + r, c.z));\n"
    "  lit *= 0.25;\n"
    "#else\n"
    "  float lit = texture(uShadowMap, c.xyz);\n"
    "#endif\n"
    "  return c.z >= 1.0 ? 1.0 : lit;\n"
    "}\n"
    // Pushed off the surface by about a texel of the map where it lands, against acne.
    "vec4 shadowPoint(int i, vec3 P, vec3 G, int m) {\n"
    "  return uShadowMatrix[m] * vec4(P + G * (0.01 + 0.012 * length(P - uLightPos[i].xyz)), 1.0);\n"
    "}\n"
    // The flashlight's own matrix, not one picked from the array per pixel: a software renderer
    // fetches a picked matrix for every pixel apart.
    "float spotShadow(vec3 P, vec3 G) {\n"
    "  return filtered(uSpotShadowMatrix * vec4(P + G * (0.01 + 0.012 * length(P - uLightPos[0].xyz)), 1.0));\n"
    "}\n"
    "float cubeShadow(int i, vec3 P, vec3 G) {\n"
    "  vec3 d = P - uLightPos[i].xyz;\n"
    "  vec3 a = abs(d);\n"
    "  int face = a.x >= a.y && a.x >= a.z ? (d.x > 0.0 ? 0 : 1) : a.y >= a.z ? (d.y > 0.0 ? 2 : 3) : (d.z > 0.0 ? 4 : 5);\n"
    "  return filtered(shadowPoint(i, P, G, int(uLightShadow[i].x) + face));\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 base = texture(uTexture, vUv) * uColor;\n"
    "#if ALPHA_TEST\n"
    "  if (base.a < 0.004) discard;\n"
    "#endif\n"
    "  vec3 rgb = base.rgb;\n"
    "#if !UNLIT\n"
    "  float side = gl_FrontFacing ? 1.0 : -1.0;\n"
    "  vec3 G = normalize(vNormal) * side;\n"
    "#if NORMAL_MAP\n"
    "  vec3 t = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;\n"
    "  t.xy *= uBumpScale;\n"
    "  vec3 N = normalize(mat3(vTangent, vBitangent * side, G) * t);\n"
    "#else\n"
    "  vec3 N = G;\n"
    "#endif\n"
    "  vec3 light = uAmbient + vVertexLight;\n"
    "#if SPOT_SHADOWS + CUBE_SHADOWS > 0\n"
    "  bool shadowed = length(vWorldPos - uCameraPos) <= uShadowDistance;\n"
    "#endif\n"
    "#if SPOT_SHADOWS\n"
    "  light += lightAt(0, vWorldPos, N) * (shadowed ? spotShadow(vWorldPos, G) : 1.0);\n"
    "#endif\n"
    "#if CUBE_SHADOWS\n"
    "  for (int i = SPOT_SHADOWS; i < SPOT_SHADOWS + CUBE_SHADOWS; ++i)\n"
    "    light += lightAt(i, vWorldPos, N) * (shadowed ? cubeShadow(i, vWorldPos, G) : 1.0);\n"
    "#endif\n"
    "  for (int i = SPOT_SHADOWS + CUBE_SHADOWS; i < SPOT_SHADOWS + CUBE_SHADOWS + PLAIN_LIGHTS; ++i)\n"
    "    light += lightAt(i, vWorldPos, N);\n"
    "  rgb *= light;\n"
    "#endif\n"
    "  rgb += uEmission;\n"
    "#if FOG_MODE > 0\n"
    "  float d = length(vWorldPos - uCameraPos);\n"
    "#if FOG_MODE == 1\n"
    "  float f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);\n"
    "#elif FOG_MODE == 2\n"
    "  float f = exp(-uFogParams.x * d);\n"
    "#else\n"
    "  float f = exp(-(uFogParams.x * d) * (uFogParams.x * d));\n"
    "#endif\n"
    "  rgb = mix(uFogColor.rgb, rgb, f);\n"
    "#endif\n"
    // Opaque surfaces keep in alpha how much they glow, for the bloom; see-through ones their
    // coverage.
    "#if ALPHA_TEST\n"
    "  fragColor = vec4(rgb, base.a);\n"
    "#else\n"
    "  fragColor = vec4(rgb, clamp(dot(uEmission, vec3(0.3, 0.59, 0.11)) * 2.0, 0.0, 1.0));\n"
    "#endif\n"
    "}\n";

// A stage's source: the version line, the switches as #defines, then the body.
static std::string WithDefines(std::initializer_list<std::pair<const char*, int>> defines, const char* body) {
  std::string s = "#version 330 core\n";
  for (const auto& [name, value] : defines) s += std::string("#define ") + name + " " + std::to_string(value) + "\n";
  return s + body;
}

std::string LitFragment(const LitVariant& v) {
  return WithDefines({{"SPOT_SHADOWS", v.spotShadows}, {"CUBE_SHADOWS", v.cubeShadows}, {"PLAIN_LIGHTS", v.plainLights},
                      {"SOFT_SHADOWS", v.softShadows}, {"NORMAL_MAP", v.normalMap}, {"FOG_MODE", v.fogMode},
                      {"ALPHA_TEST", v.alphaTest}, {"UNLIT", v.unlit}},
                     kLitFragmentBody);
}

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

// The glow at a quarter of the picture's size: its bright parts (what glows keeps its weight in
// alpha, and what is nearly white), four filtered taps over four by four pixels; and the
// flashlight's beam, scattered towards the eye by the dust in the air over its first metres.
const char* const kGlowFragment =
    "#version 330 core\n"
    "precision highp float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec2 uTexel;\n"  // of the full picture
    "uniform float uBloom;\n"  // 1: the bright parts glow, 0: only the beam
    "uniform mat4 uInverseViewProj;\n"
    "uniform vec3 uEye;\n"
    "uniform vec4 uBeamPos;\n"    // w: the metres of beam that scatter
    "uniform vec4 uBeamDir;\n"    // w: cosine of the cone's edge
    "uniform vec4 uBeamColor;\n"  // scattered per metre; w: the light's range
    "layout(location = 0) out vec4 fragColor;\n"
    "vec3 bright(vec2 uv) {\n"
    "  vec4 c = texture(uTexture, uv);\n"
    "  float glow = max(c.a, smoothstep(0.92, 1.0, dot(c.rgb, vec3(0.3, 0.59, 0.11))));\n"
    "  return c.rgb * glow;\n"
    "}\n"
    "void main() {\n"
    "  vec3 c = bright(vUv + vec2(-uTexel.x, -uTexel.y)) + bright(vUv + vec2(uTexel.x, -uTexel.y)) +\n"
    "           bright(vUv + vec2(-uTexel.x, uTexel.y)) + bright(vUv + uTexel);\n"
    "  c *= 0.25 * uBloom;\n"
    "  if (uBeamPos.w > 0.0) {\n"
    "    vec4 far = uInverseViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);\n"
    "    vec3 dir = normalize(far.xyz / far.w - uEye);\n"
    "    float sum = 0.0;\n"
    "    for (int k = 0; k < 6; ++k) {\n"
    "      vec3 d = uEye + dir * (uBeamPos.w * (float(k) + 0.5) / 6.0) - uBeamPos.xyz;\n"
    "      float dist = length(d);\n"
    "      float x = dist / uBeamColor.w;\n"
    "      float f = clamp(1.0 - x * x, 0.0, 1.0);\n"
    "      sum += f * f * smoothstep(uBeamDir.w, mix(uBeamDir.w, 1.0, 0.5), dot(d / max(dist, 1e-3), uBeamDir.xyz));\n"
    "    }\n"
    "    c += uBeamColor.rgb * (sum * uBeamPos.w / 6.0);\n"
    "  }\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

// The scene picture onto the screen with the effects the graphics level and the story moment
// ask for, in one pass; each combination of effects is its own program.
const char* const kCompositeFragmentBody =
    "precision highp float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "uniform sampler2D uBloomTexture;\n"
    "uniform float uBloom;\n"       // strength of the glow added
    "uniform float uAberration;\n"  // how far red and blue part at the corners, in uv
    "uniform float uVignette;\n"
    "uniform float uGrain;\n"  // 0..1
    "uniform float uSeed;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    "float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233)) + uSeed) * 43758.5453); }\n"
    "void main() {\n"
    "  vec2 d = vUv - 0.5;\n"
    "#if ABERRATION\n"
    "  vec2 o = d * length(d) * uAberration * 2.0;\n"
    "  vec3 c = vec3(texture(uTexture, vUv + o).r, texture(uTexture, vUv).g, texture(uTexture, vUv - o).b);\n"
    "#else\n"
    "  vec3 c = texture(uTexture, vUv).rgb;\n"
    "#endif\n"
    "#if BLOOM\n"
    "  c += texture(uBloomTexture, vUv).rgb * uBloom;\n"
    "#endif\n"
    "#if TONE_MAPPING\n"
    // A filmic curve: the darks keep their depth, the flashlight's hot centre rolls off instead
    // of burning out (a touch under unit exposure keeps an unlit room as dark as without it).
    "  c *= 0.85;\n"
    "  c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n"
    "#endif\n"
    "#if COLOR_GRADING\n"
    // Muted, with cold shadows and warm lamplight.
    "  float l = dot(c, vec3(0.3, 0.59, 0.11));\n"
    "  c = mix(vec3(l), c, 0.8) * mix(vec3(0.9, 0.97, 1.1), vec3(1.05, 1.0, 0.92), smoothstep(0.04, 0.5, l));\n"
    "#endif\n"
    "#if VIGNETTE\n"
    "  c *= 1.0 - uVignette * 0.6 * smoothstep(0.06, 0.5, dot(d, d));\n"
    "#endif\n"
    "#if GRAIN\n"
    "  c += (hash(gl_FragCoord.xy) - 0.5) * 0.5 * uGrain;\n"
    "#endif\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

std::string CompositeFragment(const CompositeVariant& v) {
  return WithDefines({{"ABERRATION", v.aberration}, {"BLOOM", v.bloom}, {"TONE_MAPPING", v.toneMapping},
                      {"COLOR_GRADING", v.colorGrading}, {"VIGNETTE", v.vignette}, {"GRAIN", v.grain}},
                     kCompositeFragmentBody);
}

}  // namespace nw::gl::shaders
