// One camera's view: which renderers it sees, which lights reach them, and the draw calls.
#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Shaders.h"
#include "engine/input/Input.h"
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

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Sees(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      const Vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(n, far) + p.w < 0) return false;
    }
    return true;
  }
};

struct Look {
  Color color{1.0f};
  TextureRef texture;
  Vec3 emission{0.0f};
  bool unlit = false;
  bool transparent = false;
};

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

Look LookOf(const Material* m) {
  Look l;
  if (!m) return l;
  l.color = m->HasProperty("_BaseColor") ? m->GetColor("_BaseColor") : m->GetColor("_Color");
  l.texture = m->HasProperty("_BaseMap") ? m->GetTexture("_BaseMap") : m->mainTexture();
  if (m->HasProperty("_EmissionColor")) l.emission = Vec3(m->GetColor("_EmissionColor"));
  const std::string& shader = m->shader();
  l.unlit = Contains(shader, "Unlit") || Contains(shader, "Sprites") || Contains(shader, "UI/");
  l.transparent = l.color.a < 0.999f || Contains(shader, "Transparent") || Contains(shader, "Fade") ||
                  m->GetFloat("_Mode") >= 2 || m->GetFloat("_Surface") >= 1;
  return l;
}

struct DrawItem {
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
    lights.push_back(f);
  }
}

void GlRenderer::Impl::DrawCamera(Camera& camera, Viewport vp, bool headset) {
  if (!headset) {
    DrawView(camera, vp, camera.worldToCameraMatrix(), camera.projectionMatrix(), camera.transform().position());
    return;
  }
  // Side by side: each eye gets half the view, turned by the headset pose and set apart sideways.
  const Input* input = Input::Of(engine);
  const Quat head = input ? input->headRotation() : Quat(1, 0, 0, 0);
  const Quat rotation = camera.transform().rotation() * head;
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

  const Mat4 viewProj = projection * view;
  const Frustum frustum(viewProj);
  std::vector<DrawItem> opaque, transparent;
  for (Renderer* r : world.renderers().items()) {
    if (!r->isVisible() || !(camera.cullingMask & (1 << r->gameObject().layer()))) continue;
    const Bounds b = r->bounds();
    if (!frustum.Sees(b)) continue;
    const float d = glm::length(b.center() - eye);
    const bool flat = dynamic_cast<SpriteRenderer*>(r) || dynamic_cast<TextMesh*>(r);
    if (flat || LookOf(r->sharedMaterial().get()).transparent) transparent.push_back({r, d});
    else opaque.push_back({r, d});
  }
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  const QualityLevel& level = world.quality().current();
  const FogSettings& fog = world.settings().fog;
  const AmbientSettings& ambient = world.settings().ambient;
  lit.Use();
  lit.Set("uViewProj", viewProj);
  lit.Set("uAmbient", Vec3(ambient.color) * ambient.intensity);
  lit.Set("uFogMode", fog.enabled ? static_cast<int>(fog.mode) + 1 : 0);
  lit.Set("uFogColor", fog.color);
  lit.Set("uFogParams", Vec3(fog.density, fog.start, fog.end));
  lit.Set("uCameraPos", eye);
  lit.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);

  Vec4 pos[shaders::kMaxLights], dir[shaders::kMaxLights], col[shaders::kMaxLights];
  auto setLights = [&](const Bounds& b, bool unlit) {
    int pixel = 0, vertex = 0;
    if (!unlit) {
      // The lights that matter most to this object: the sun first, then the brightest near ones.
      const Vec3 c = b.center();
      const float radius = glm::length(b.extents());
      std::vector<std::pair<float, int>> scored;
      for (size_t i = 0; i < lights.size(); ++i) {
        const FrameLight& l = lights[i];
        if (l.position.w < 0.5f) {
          scored.emplace_back(1e9f + l.brightness, static_cast<int>(i));
          continue;
        }
        const float gap = std::max(glm::length(Vec3(l.position) - c) - radius, 0.0f);
        if (gap > l.color.w) continue;
        scored.emplace_back(l.brightness * (1 - gap / l.color.w), static_cast<int>(i));
      }
      const size_t keep = std::min<size_t>(scored.size(), static_cast<size_t>(level.pixelLightCount + kMaxVertexLights));
      std::partial_sort(scored.begin(), scored.begin() + static_cast<long>(keep), scored.end(),
                        [](auto& a, auto& b) { return a.first > b.first; });
      pixel = std::min(static_cast<int>(keep), level.pixelLightCount);
      vertex = std::min(static_cast<int>(keep) - pixel, kMaxVertexLights);
      for (int i = 0; i < pixel + vertex; ++i) {
        const FrameLight& l = lights[static_cast<size_t>(scored[static_cast<size_t>(i)].second)];
        pos[i] = l.position;
        dir[i] = l.direction;
        col[i] = l.color;
      }
      if (pixel + vertex > 0) {
        glUniform4fv(lit.Location("uLightPos"), pixel + vertex, &pos[0].x);
        glUniform4fv(lit.Location("uLightDir"), pixel + vertex, &dir[0].x);
        glUniform4fv(lit.Location("uLightColor"), pixel + vertex, &col[0].x);
      }
    }
    lit.Set("uPixelLights", pixel);
    lit.Set("uVertexLights", vertex);
    lit.Set("uUnlit", unlit ? 1 : 0);
  };
  auto drawMesh = [&](const MeshRef& mesh, const Mat4& model, const Look& look, Vec4 uv, const Bounds& b) {
    const GpuMesh& g = cache.MeshOf(mesh);
    if (!g.indexCount) return;
    lit.Set("uModel", model);
    lit.Set("uNormalMatrix", glm::inverseTranspose(Mat3(model)));
    lit.Set("uColor", look.color);
    lit.Set("uEmission", look.emission);
    lit.Set("uUvTransform", uv);
    setLights(b, look.unlit);
    glBindTexture(GL_TEXTURE_2D, cache.TextureOf(look.texture));
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  };
  // A mesh of several submeshes (an imported model) draws each with its own material: the
  // renderer's materials[i] for submesh i, the last material for any beyond the list.
  auto drawRenderer = [&](MeshRenderer& mr) {
    const MeshRef& mesh = mr.mesh();
    const Mat4 model = mr.transform().localToWorldMatrix();
    const auto& materials = mr.sharedMaterials();
    if (mesh->submeshes.size() < 2) {
      drawMesh(mesh, model, LookOf(mr.sharedMaterial().get()), Vec4(1, 1, 0, 0), mr.bounds());
      return;
    }
    const GpuMesh& g = cache.MeshOf(mesh);
    lit.Set("uModel", model);
    lit.Set("uNormalMatrix", glm::inverseTranspose(Mat3(model)));
    lit.Set("uUvTransform", Vec4(1, 1, 0, 0));
    setLights(mr.bounds(), false);
    glBindVertexArray(g.vao);
    for (size_t i = 0; i < mesh->submeshes.size(); ++i) {
      const SubMesh& s = mesh->submeshes[i];
      const Material* m = materials.empty() ? nullptr : materials[std::min(i, materials.size() - 1)].get();
      const Look look = LookOf(m);
      lit.Set("uColor", look.color);
      lit.Set("uEmission", look.emission);
      glBindTexture(GL_TEXTURE_2D, cache.TextureOf(look.texture));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(s.firstIndex) * sizeof(uint32_t)));
      ++drawCalls;
    }
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Our meshes wind counter-clockwise seen from outside in a left-handed world, which the
  // left-handed projection turns clockwise on the screen.
  glFrontFace(GL_CW);
  for (const DrawItem& item : opaque) {
    auto* mr = dynamic_cast<MeshRenderer*>(item.renderer);
    if (!mr || !mr->mesh()) continue;
    drawRenderer(*mr);
  }

  // See-through things back to front: fading meshes, sprites, world text.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : transparent) {
    Renderer* r = item.renderer;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      if (!mr->mesh()) continue;
      lit.Use();
      glEnable(GL_CULL_FACE);
      drawRenderer(*mr);
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      if (!sr->sprite || !sr->sprite->texture) continue;
      const Sprite& s = *sr->sprite;
      Look look = LookOf(sr->sharedMaterial().get());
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
      drawMesh(quadMesh, model, look, uv, r->bounds());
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
