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

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The lights an object is drawn with: indices into the frame's lights, per pixel ones first.
struct LightChoice {
  int index[shaders::kMaxLights] = {};
  int pixel = 0, vertex = 0;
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
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  switch (camera.clearFlags) {
    case ClearFlags::Skybox:
    case ClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);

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
  };

  struct OpaqueDraw {
    const SceneMesh* mesh;
    LightChoice lights;
  };
  std::vector<OpaqueDraw> opaque;
  std::vector<DrawItem> transparent;
  for (const SceneMesh& m : meshes) {
    if (!(camera.cullingMask & (1 << m.layer)) || !frustum.Sees(m.bounds)) continue;
    if (m.look.transparent) {
      transparent.push_back({&m, nullptr, glm::length(m.bounds.center() - eye)});
      continue;
    }
    OpaqueDraw d{&m, {}};
    if (!m.look.unlit) chooseLights(m.bounds, d.lights);
    opaque.push_back(d);
  }
  // Grouped by material, then mesh: a room's furniture shares a handful of materials, so adding
  // models adds draws but not texture and material switches.
  std::sort(opaque.begin(), opaque.end(), [](const OpaqueDraw& x, const OpaqueDraw& y) {
    return x.mesh->material != y.mesh->material ? x.mesh->material < y.mesh->material : x.mesh->mesh < y.mesh->mesh;
  });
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
  lit.Use();
  lit.Set("uViewProj", viewProj);
  lit.Set("uAmbient", Vec3(ambient.color) * ambient.intensity * ambient.brightness);
  lit.Set("uFogMode", fog.enabled ? static_cast<int>(fog.mode) + 1 : 0);
  lit.Set("uFogColor", fog.color);
  lit.Set("uFogParams", Vec3(fog.density, fog.start, fog.end));
  lit.Set("uCameraPos", eye);
  lit.Set("uTexture", 0);
  lit.Set("uNormalMap", 1);
  lit.Set("uShadowMap", 2);
  lit.Set("uShadowDistance", world.quality().shadowDistance());
  lit.Set("uShadowTexel", shadows.size > 0 ? 1.0f / static_cast<float>(shadows.size) : 0.0f);
  if (!shadows.matrices.empty())
    glUniformMatrix4fv(lit.Location("uShadowMatrix"), static_cast<GLsizei>(shadows.matrices.size()), GL_FALSE,
                       &shadows.matrices[0][0][0]);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadows.texture);
  glActiveTexture(GL_TEXTURE0);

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
      glUniform4fv(lit.Location("uLightPos"), n, &pos[0].x);
      glUniform4fv(lit.Location("uLightDir"), n, &dir[0].x);
      glUniform4fv(lit.Location("uLightColor"), n, &col[0].x);
      glUniform4fv(lit.Location("uLightBoxMin"), n, &boxMin[0].x);
      glUniform4fv(lit.Location("uLightBoxMax"), n, &boxMax[0].x);
      glUniform4fv(lit.Location("uLightShadow"), n, &shadow[0].x);
    }
    lit.Set("uPixelLights", unlit ? 0 : choice.pixel);
    lit.Set("uVertexLights", unlit ? 0 : choice.vertex);
    current = choice;
    if (unlit) current.pixel = current.vertex = 0;
    lightsSet = true;
  };
  const Look* lastLook = nullptr;
  auto setLook = [&](const Look& look) {
    if (lastLook == &look) return;
    lastLook = &look;
    lit.Set("uColor", look.color);
    lit.Set("uEmission", look.emission);
    lit.Set("uTileSize", look.tileSize);
    lit.Set("uBumpScale", look.bumpScale);
    lit.Set("uUnlit", look.unlit ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, look.normalMap ? cache.TextureOf(look.normalMap) : cache.flatNormal());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.TextureOf(look.texture));
  };
  auto drawMesh = [&](const MeshRef& mesh, const Mat4& model, const Look& look, Vec4 uv, const LightChoice& choice,
                      SubMesh part = {}, const std::vector<Mat4>* bones = nullptr) {
    const GpuMesh& g = cache.MeshOf(mesh);
    if (!g.indexCount) return;
    setLook(look);
    lit.Set("uModel", model);
    const Mat3 linear(model);
    lit.Set("uNormalMatrix", glm::inverseTranspose(linear));
    lit.Set("uRotation", Mat3(glm::normalize(linear[0]), glm::normalize(linear[1]), glm::normalize(linear[2])));
    lit.Set("uUvTransform", uv);
    SetSkin(lit, bones);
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
    drawMesh(d.mesh->mesh, d.mesh->model, d.mesh->look, Vec4(1, 1, 0, 0), d.lights, d.mesh->part, d.mesh->bones);

  // See-through things back to front: fading meshes, sprites, world text.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Each see-through thing's look, kept for the frame (the material switch compares addresses).
  std::deque<Look> looks;
  for (const DrawItem& item : transparent) {
    Renderer* r = item.renderer;
    if (const SceneMesh* m = item.mesh) {
      lit.Use();
      glEnable(GL_CULL_FACE);
      LightChoice choice;
      if (!m->look.unlit) chooseLights(m->bounds, choice);
      drawMesh(m->mesh, m->model, m->look, Vec4(1, 1, 0, 0), choice, m->part, m->bones);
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
      lit.Use();
      glDisable(GL_CULL_FACE);
      drawMesh(quadMesh, model, look, uv, LightChoice{});
    } else if (auto* tm = dynamic_cast<TextMesh*>(r)) {
      glDisable(GL_CULL_FACE);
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
  glBindVertexArray(0);
}

}  // namespace nw::gl
