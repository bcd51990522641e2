// One camera's view: which renderers it sees, which lights reach them, and the draw calls.
#include <algorithm>
#include <chrono>
#include <deque>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Shaders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMesh.h"

namespace nw::gl {

namespace {

constexpr int kMaxVertexLights = 4;
constexpr float kEyeSeparation = 0.064f;  // metres between the pupils
constexpr float kBeamLength = 5.0f;       // metres of the flashlight's beam that glow in the air

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The lights an object is drawn with: indices into the frame's lights, per pixel ones first.
// Per pixel ones come in the order the lit programs read them: the flashlight with its shadow,
// the lamps with theirs, then the rest.
struct LightChoice {
  int index[shaders::kMaxLights] = {};
  int pixel = 0, vertex = 0;
  int spotShadows = 0, cubeShadows = 0;
};

// A see-through thing: a mesh part of the frame's meshes, or a sprite or world text.
struct DrawItem {
  const SceneMesh* mesh;
  Renderer* renderer;
  float distance;
};

}  // namespace

void GlRenderer::Impl::GatherLights() {
  lights.clear();
  for (Light* light : RenderWorld::Of(engine)->lights().items()) {
    if (!light->isActiveAndEnabled() || light->intensity == 0) continue;
    const Transform& t = light->transform();
    FrameLight f;
    const float type = light->lightType == LightType::Directional ? 0.0f
                       : light->lightType == LightType::Point     ? 1.0f
                                                                  : 2.0f;
    f.position = Vec4(t.position(), type);
    f.direction = Vec4(t.forward(), std::cos(light->spotAngle * 0.5f * math::kDeg2Rad));
    const Vec3 rgb = Vec3(light->color) * light->intensity;
    f.color = Vec4(rgb, light->range);
    f.brightness = std::abs(rgb.r * 0.3f + rgb.g * 0.59f + rgb.b * 0.11f);
    f.wantsShadows = light->shadows != LightShadows::None;
    const Transform* root = &t;
    while (root->parent()) root = root->parent();
    f.rootOfSource = root;
    // A lamp without shadows of its own still stops at its room's walls; the light a player
    // carries (it asks for shadows) goes where they go.
    if (!f.wantsShadows && type > 0.5f) RoomOf(*light, f);
    lights.push_back(f);
  }
}

void GlRenderer::Impl::DrawCamera(Camera& camera, Viewport vp, bool headset) {
  if (!headset) {
    DrawView(camera, vp, camera.worldToCameraMatrix(), camera.projectionMatrix(), camera.transform().position());
    return;
  }
  // Side by side: each eye gets half the view, set apart sideways. The camera already turns with
  // the headset pose (head tracking drives it).
  const Quat rotation = camera.transform().rotation();
  const float aspect = static_cast<float>(vp.width / 2) / static_cast<float>(std::max(vp.height, 1));
  const Mat4 projection = glm::perspectiveLH_NO(camera.fieldOfView * math::kDeg2Rad, aspect,
                                                camera.nearClipPlane, camera.farClipPlane);
  for (int eye = 0; eye < 2; ++eye) {
    const Vec3 offset = rotation * Vec3((eye == 0 ? -0.5f : 0.5f) * kEyeSeparation, 0, 0);
    const Vec3 position = camera.transform().position() + offset;
    const Mat4 pose = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    const Viewport half{vp.x + eye * (vp.width / 2), vp.y, vp.width / 2, vp.height};
    DrawView(camera, half, glm::inverse(pose), projection, position);
  }
}

void GlRenderer::Impl::DrawView(Camera& camera, Viewport vp, const Mat4& view, const Mat4& projection, Vec3 eye) {
  RenderWorld& world = *RenderWorld::Of(engine);
  glViewport(vp.x, vp.y, vp.width, vp.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vp.x, vp.y, vp.width, vp.height);
  const Color bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, camera.targetTexture ? 1.0f : 0.0f);  // the screen's alpha is the bloom's
  switch (camera.clearFlags) {
    case ClearFlags::Skybox:
    case ClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);
  // A camera's own picture is opaque wherever it is shown (a monitor's sprite): its alpha stays 1.
  if (camera.targetTexture) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

  const auto prepareStart = Clock::now();
  const Mat4 viewProj = projection * view;
  const Frustum frustum(viewProj);
  const QualityLevel& level = world.quality().current();

  // The lights that matter most to an object: the sun first, then the carried light, then the
  // brightest near ones whose rooms it is in.
  std::vector<std::pair<float, int>> scored;
  auto chooseLights = [&](const Bounds& b, LightChoice& out) {
    const Vec3 c = b.center();
    const float radius = glm::length(b.extents());
    scored.clear();
    for (size_t i = 0; i < lights.size(); ++i) {
      const FrameLight& l = lights[i];
      if (l.position.w < 0.5f) {
        scored.emplace_back(1e9f + l.brightness, static_cast<int>(i));
        continue;
      }
      if (l.boxMin.w > 0.5f && !b.Intersects(Bounds{Vec3(l.boxMin), Vec3(l.boxMax)})) continue;
      const Vec3 toward = c - Vec3(l.position);
      const float distance = glm::length(toward);
      const float gap = std::max(distance - radius, 0.0f);
      if (gap > l.color.w) continue;
      if (l.position.w > 1.5f && distance > radius) {
        // Outside the cone by more than the object's own size: the spot cannot reach it.
        const float off = std::acos(std::clamp(glm::dot(toward / distance, Vec3(l.direction)), -1.0f, 1.0f));
        if (off - std::asin(std::min(radius / distance, 1.0f)) > std::acos(l.direction.w)) continue;
      }
      scored.emplace_back(l.brightness * (1 - gap / l.color.w) * (l.wantsShadows ? 4.0f : 1.0f), static_cast<int>(i));
    }
    const size_t keep = std::min<size_t>(scored.size(), static_cast<size_t>(level.pixelLightCount + kMaxVertexLights));
    std::partial_sort(scored.begin(), scored.begin() + static_cast<long>(keep), scored.end(),
                      [](auto& x, auto& y) { return x.first > y.first; });
    out.pixel = std::min(static_cast<int>(keep), level.pixelLightCount);
    out.vertex = std::min(static_cast<int>(keep) - out.pixel, kMaxVertexLights);
    for (int i = 0; i < out.pixel + out.vertex; ++i) out.index[i] = scored[static_cast<size_t>(i)].second;
    auto rank = [&](int i) {
      const Vec4& s = lights[static_cast<size_t>(i)].shadow;
      return s.x < 0 ? 2 : s.y > 0.5f ? 1 : 0;
    };
    std::stable_sort(out.index, out.index + out.pixel, [&](int a, int b) { return rank(a) < rank(b); });
    out.spotShadows = out.cubeShadows = 0;
    for (int i = 0; i < out.pixel; ++i) {
      const int r = rank(out.index[i]);
      if (r == 0) ++out.spotShadows;
      else if (r == 1) ++out.cubeShadows;
    }
  };

  struct OpaqueDraw {
    const SceneMesh* mesh;
    LightChoice lights;
    float distance;  // to the nearest point of its box
  };
  std::vector<OpaqueDraw> opaque;
  std::vector<DrawItem> transparent;
  for (const SceneMesh& m : meshes) {
    if (!(camera.cullingMask & (1 << m.layer)) || !frustum.Sees(m.bounds)) continue;
    if (m.look.transparent) {
      transparent.push_back({&m, nullptr, glm::length(m.bounds.center() - eye)});
      continue;
    }
    OpaqueDraw d{&m, {}, glm::length(glm::clamp(eye, m.bounds.min, m.bounds.max) - eye)};
    if (!m.look.unlit) chooseLights(m.bounds, d.lights);
    opaque.push_back(d);
  }
  // Near to far: the depth test then turns away hidden pixels before they are shaded, which is
  // most of the cost on a software renderer (the room the player stands in first, the rooms
  // behind its walls after).
  std::sort(opaque.begin(), opaque.end(), [](const OpaqueDraw& x, const OpaqueDraw& y) { return x.distance < y.distance; });
  for (Renderer* r : world.renderers().items()) {
    if (!dynamic_cast<SpriteRenderer*>(r) && !dynamic_cast<TextMesh*>(r)) continue;
    if (!r->isVisible() || !(camera.cullingMask & (1 << r->gameObject().layer()))) continue;
    const Bounds b = r->bounds();
    if (!frustum.Sees(b)) continue;
    transparent.push_back({nullptr, r, glm::length(b.center() - eye)});
  }
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  prepareMs += Ms(prepareStart, Clock::now());

  const FogSettings& fog = world.settings().fog;
  const AmbientSettings& ambient = world.settings().ambient;
  const int fogMode = fog.enabled ? static_cast<int>(fog.mode) + 1 : 0;
  // The main camera's view, for the flashlight's beam in the glow pass: the spot light casting
  // shadows lights the dust in the air at high quality.
  if (&camera == Camera::main(engine)) {
    beam = BeamView{};
    beam.inverseViewProj = glm::inverse(viewProj);
    beam.eye = eye;
    for (const FrameLight& l : lights)
      if (level.beamScatter > 0 && l.position.w > 1.5f && l.shadow.x >= 0) {
        beam.on = true;
        beam.position = Vec4(Vec3(l.position), std::min(l.color.w, kBeamLength));
        beam.direction = l.direction;
        beam.color = Vec4(Vec3(l.color) * level.beamScatter, l.color.w);
      }
  }
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadows.texture);
  glActiveTexture(GL_TEXTURE0);
  // Below ultra a normal map's texels are read as they are: filtering them is a third of a lit
  // pixel's cost on a software renderer, for a difference only seen up close.
  glBindSampler(1, level.smoothNormalMaps ? 0 : cache.texelSampler());

  // Each program gets the view's values the first time this view uses it.
  Program* program = nullptr;
  std::vector<Program*> prepared;
  auto useProgram = [&](Program* p) {
    if (p == program) return false;
    program = p;
    p->Use();
    if (std::find(prepared.begin(), prepared.end(), p) != prepared.end()) return true;
    prepared.push_back(p);
    p->Set("uViewProj", viewProj);
    p->Set("uAmbient", Vec3(ambient.color) * ambient.intensity * ambient.brightness);
    p->Set("uFogColor", fog.color);
    p->Set("uFogParams", Vec3(fog.density, fog.start, fog.end));
    p->Set("uCameraPos", eye);
    p->Set("uTexture", 0);
    p->Set("uNormalMap", 1);
    p->Set("uShadowMap", 2);
    p->Set("uShadowDistance", world.quality().shadowDistance());
    p->Set("uShadowTexel", shadows.size > 0 ? 1.0f / static_cast<float>(shadows.size) : 0.0f);
    p->Set("uShadowSoftness", level.shadowSoftness);
    if (!shadows.matrices.empty())
      glUniformMatrix4fv(p->Location("uShadowMatrix"), static_cast<GLsizei>(shadows.matrices.size()), GL_FALSE,
                         &shadows.matrices[0][0][0]);
    for (const FrameLight& l : lights)
      if (l.position.w > 1.5f && l.shadow.x >= 0)
        p->Set("uSpotShadowMatrix", shadows.matrices[static_cast<size_t>(l.shadow.x)]);
    return true;
  };

  Vec4 pos[shaders::kMaxLights], dir[shaders::kMaxLights], col[shaders::kMaxLights], boxMin[shaders::kMaxLights],
      boxMax[shaders::kMaxLights], shadow[shaders::kMaxLights];
  LightChoice current;
  bool lightsSet = false;
  auto setLights = [&](const LightChoice& choice, bool unlit) {
    const int n = unlit ? 0 : choice.pixel + choice.vertex;
    if (lightsSet && n == current.pixel + current.vertex && (unlit || choice.pixel == current.pixel) &&
        std::equal(choice.index, choice.index + n, current.index))
      return;
    for (int i = 0; i < n; ++i) {
      const FrameLight& l = lights[static_cast<size_t>(choice.index[i])];
      pos[i] = l.position, dir[i] = l.direction, col[i] = l.color;
      boxMin[i] = l.boxMin, boxMax[i] = l.boxMax, shadow[i] = l.shadow;
    }
    if (n > 0) {
      glUniform4fv(program->Location("uLightPos"), n, &pos[0].x);
      glUniform4fv(program->Location("uLightDir"), n, &dir[0].x);
      glUniform4fv(program->Location("uLightColor"), n, &col[0].x);
      glUniform4fv(program->Location("uLightBoxMin"), n, &boxMin[0].x);
      glUniform4fv(program->Location("uLightBoxMax"), n, &boxMax[0].x);
      glUniform4fv(program->Location("uLightShadow"), n, &shadow[0].x);
    }
    program->Set("uPixelLights", unlit ? 0 : choice.pixel);
    program->Set("uVertexLights", unlit ? 0 : choice.vertex);
    current = choice;
    if (unlit) current.pixel = current.vertex = 0;
    lightsSet = true;
  };
  const Look* lastLook = nullptr;
  auto setLook = [&](const Look& look) {
    if (lastLook == &look) return;
    lastLook = &look;
    program->Set("uColor", look.color);
    program->Set("uEmission", look.emission);
    program->Set("uTileSize", look.tileSize);
    program->Set("uBumpScale", look.bumpScale);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, look.normalMap ? cache.TextureOf(look.normalMap) : cache.flatNormal());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.TextureOf(look.texture));
  };
  auto variantOf = [&](const Look& look, const LightChoice& choice, bool seeThrough) {
    shaders::LitVariant v;
    v.alphaTest = seeThrough ? 1 : 0;
    v.fogMode = fogMode;
    if (look.unlit) {
      v.unlit = 1;
      return v;
    }
    v.spotShadows = choice.spotShadows;
    v.cubeShadows = choice.cubeShadows;
    v.plainLights = choice.pixel - choice.spotShadows - choice.cubeShadows;
    v.softShadows = level.shadowSoftness > 0 && choice.spotShadows + choice.cubeShadows > 0 ? 1 : 0;
    v.normalMap = look.normalMap ? 1 : 0;
    return v;
  };
  auto drawMesh = [&](const MeshRef& mesh, const Mat4& model, const Look& look, Vec4 uv, const LightChoice& choice,
                      bool seeThrough, SubMesh part = {}, const std::vector<Mat4>* bones = nullptr) {
    const GpuMesh& g = cache.MeshOf(mesh);
    if (!g.indexCount) return;
    Program* p = Lit(variantOf(look, choice, seeThrough));
    if (!p) return;
    if (useProgram(p)) lastLook = nullptr, lightsSet = false;
    setLook(look);
    program->Set("uModel", model);
    const Mat3 linear(model);
    program->Set("uNormalMatrix", glm::inverseTranspose(linear));
    program->Set("uRotation", Mat3(glm::normalize(linear[0]), glm::normalize(linear[1]), glm::normalize(linear[2])));
    program->Set("uUvTransform", uv);
    SetSkin(*program, bones);
    setLights(choice, look.unlit);
    glBindVertexArray(g.vao);
    DrawPart(g, part);
    ++drawCalls;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Our meshes wind counter-clockwise seen from outside in a left-handed world, which the
  // left-handed projection turns clockwise on the screen.
  glFrontFace(GL_CW);
  for (const OpaqueDraw& d : opaque)
    drawMesh(d.mesh->mesh, d.mesh->model, d.mesh->look, Vec4(1, 1, 0, 0), d.lights, false, d.mesh->part, d.mesh->bones);

  // See-through things back to front: fading meshes, sprites, world text.
  glEnable(GL_BLEND);
  // Their alpha covers the glow behind them rather than adding its own (the reticle does not glow).
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Each see-through thing's look, kept for the frame (the material switch compares addresses).
  std::deque<Look> looks;
  for (const DrawItem& item : transparent) {
    Renderer* r = item.renderer;
    if (const SceneMesh* m = item.mesh) {
      glEnable(GL_CULL_FACE);
      LightChoice choice;
      if (!m->look.unlit) chooseLights(m->bounds, choice);
      drawMesh(m->mesh, m->model, m->look, Vec4(1, 1, 0, 0), choice, true, m->part, m->bones);
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (!sr->sprite || !sr->sprite->texture) continue;
      const Sprite& s = *sr->sprite;
      looks.push_back(LookOf(sr->sharedMaterial().get()));
      Look& look = looks.back();
      look.color *= sr->color;
      look.texture = s.texture;
      look.unlit = true;  // the reticle and the icons read the same in any light
      const Vec2 size = s.worldSize();
      const Mat4 model = sr->transform().localToWorldMatrix() *
                         glm::translate(Mat4(1.0f), Vec3((Vec2(0.5f) - s.pivot) * size, 0.0f)) *
                         glm::scale(Mat4(1.0f), Vec3(size, 1.0f));
      const Vec2 texSize(s.texture->width(), s.texture->height());
      Vec4 uv(s.rect.z / texSize.x, s.rect.w / texSize.y, s.rect.x / texSize.x, s.rect.y / texSize.y);
      if (sr->flipX) uv.z += uv.x, uv.x = -uv.x;
      if (sr->flipY) uv.w += uv.y, uv.y = -uv.y;
      glDisable(GL_CULL_FACE);
      drawMesh(quadMesh, model, look, uv, LightChoice{}, true);
    } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
      glDisable(GL_CULL_FACE);
      program = nullptr;  // the text's own program takes over
      batch.Begin(quad, viewProj * tm->transform().localToWorldMatrix());
      const float line = tm->characterSize * static_cast<float>(tm->fontSize) / 10.0f;
      painter.PaintText(tm->text, "DejaVuSans", line, Vec2(0.0f), Vec2(0.0f), tm->anchor, tm->color);
      batch.Flush();
    }
  }

  // Panels standing in the world (the headset menus), in their own plane.
  for (Canvas* canvas : world.canvases().items()) {
    if (canvas->renderMode != RenderMode::WorldSpace || !canvas->isActiveAndEnabled()) continue;
    if (!(camera.cullingMask & (1 << canvas->gameObject().layer()))) continue;
    glDisable(GL_CULL_FACE);
    painter.Paint(*canvas, viewProj * canvas->transform().localToWorldMatrix());
  }
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindSampler(1, 0);
  glBindVertexArray(0);
}

}  // namespace nw::gl
