// Shadows and rooms: which lights cast shadows this frame, their depth pictures, and the room
// box that keeps each lamp from shining through walls.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Shaders.h"
#include "engine/render/RenderWorld.h"

namespace nw::gl {

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

constexpr float kShadowNear = 0.05f;
// A point light's six faces look a little wider than a quarter turn, so a filtered edge never
// reads past its own picture.
constexpr float kFaceWidening = 1.08f;
// A box this wide and deep at least is a room, not the lamp standing in it.
constexpr float kRoomSize = 1.8f;

bool SphereTouches(const Bounds& b, Vec3 centre, float radius) {
  const Vec3 nearest = glm::clamp(centre, b.min, b.max);
  return glm::dot(nearest - centre, nearest - centre) <= radius * radius;
}

// Renderers of the subtree under `t`, their boxes joined.
void JoinBounds(const Transform& t, Bounds& out, bool& any) {
  if (const auto* r = t.gameObject().GetComponent<MeshRenderer>(); r && r->isVisible()) {
    const Bounds b = r->bounds();
    if (any) out.Encapsulate(b);
    else out = b, any = true;
  }
  for (const Transform* c : t.children()) JoinBounds(*c, out, any);
}

Mat4 LookFrom(Vec3 position, Vec3 forward, Vec3 up) {
  const Quat q = glm::quatLookAtLH(glm::normalize(forward), up);
  return glm::inverse(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(q));
}

// Clip space to the atlas: x, y into the tile at `offset` of `scale`, depth into 0..1.
Mat4 IntoTile(Vec2 offset, float scale) {
  Mat4 m(1.0f);
  m[0][0] = 0.5f * scale;
  m[1][1] = 0.5f * scale;
  m[2][2] = 0.5f;
  m[3] = Vec4(offset.x + 0.5f * scale, offset.y + 0.5f * scale, 0.5f, 1.0f);
  return m;
}

}  // namespace

void ShadowAtlas::Ensure(int s) {
  if (s == size && texture) return;
  Free();
  size = s;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

void ShadowAtlas::Free() {
  lampsDrawn.clear();
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (texture) glDeleteTextures(1, &texture);
  framebuffer = texture = 0;
  size = 0;
}

void GlRenderer::Impl::RoomOf(const Light& light, FrameLight& f) {
  const Vec3 at(f.position);
  auto it = rooms.find(&light);
  const Transform* parent = light.transform().parent();
  if (it == rooms.end() || it->second.light.get() != &light || it->second.parent != parent ||
      glm::length(it->second.position - at) > 0.01f) {
    LightRoom room{Ref<Light>(const_cast<Light*>(&light)), parent, at, Vec4(0.0f), Vec4(0.0f)};
    for (const Transform* t = light.transform().parent(); t; t = t->parent()) {
      Bounds b;
      bool any = false;
      JoinBounds(*t, b, any);
      const Vec3 size = b.size();
      if (any && b.Contains(at) && size.x >= kRoomSize && size.z >= kRoomSize) {
        room.min = Vec4(b.min, 1.0f);
        room.max = Vec4(b.max, 1.0f);
        break;
      }
    }
    it = rooms.insert_or_assign(&light, room).first;
  }
  f.boxMin = it->second.min;
  f.boxMax = it->second.max;
}

void GlRenderer::Impl::GatherMeshes() {
  meshes.clear();
  batches.Gather(RenderWorld::Of(engine)->renderers().items(), meshes);
  GatherSkinned(RenderWorld::Of(engine)->renderers().items(), meshes);
}

void GlRenderer::Impl::RenderShadows(Vec3 eye) {
  const auto prepareStart = Clock::now();
  for (FrameLight& l : lights) l.shadow = Vec4(-1, 0, 0, 0);
  shadows.matrices.clear();
  const QualitySettings& quality = RenderWorld::Of(engine)->quality();
  const QualityLevel& level = quality.current();
  const float reach = quality.shadowDistance();
  if (level.shadowMapSize <= 0 || reach <= 0) return;

  // The flashlight first: the nearest spot light asking for shadows. Then the strongest lamps
  // around the player, those of the room the player stands in before the others.
  FrameLight* spot = nullptr;
  float spotDistance = reach;
  std::vector<std::pair<float, FrameLight*>> lamps;
  for (FrameLight& l : lights) {
    const float d = glm::length(Vec3(l.position) - eye);
    if (l.position.w > 1.5f && l.wantsShadows && d - l.color.w < spotDistance) spot = &l, spotDistance = std::max(d - l.color.w, 0.0f);
    if (l.position.w > 0.5f && l.position.w < 1.5f && d - l.color.w < reach) {
      const bool sameRoom = l.boxMin.w > 0.5f && Bounds{Vec3(l.boxMin), Vec3(l.boxMax)}.Contains(eye);
      lamps.emplace_back(l.brightness * std::max(1.0f - d / (l.color.w + reach), 0.0f) * (sameRoom ? 4.0f : 1.0f), &l);
    }
  }
  std::sort(lamps.begin(), lamps.end(), [](auto& a, auto& b) { return a.first > b.first; });
  lamps.resize(std::min<size_t>(lamps.size(), static_cast<size_t>(level.roomLightShadows)));
  if (!spot && lamps.empty()) return;


  // Tiles: with lamps, the atlas is a 4 x 4 grid, the flashlight taking the lower left 2 x 2 and
  // each lamp face one cell; without, the flashlight has it all.
  shadows.Ensure(level.shadowMapSize);
  const int cell = lamps.empty() ? shadows.size : shadows.size / 4;
  std::vector<glm::ivec2> freeCells;
  for (int y = 0; y < 4 && !lamps.empty(); ++y)
    for (int x = 0; x < 4; ++x)
      if (x >= 2 || y >= 2) freeCells.push_back({x, y});

  struct Tile {
    glm::ivec2 texel;
    int size;
    Mat4 viewProj;
    std::vector<const SceneMesh*> casters;
    bool lamp;
  };
  // What carries a shadow-casting light (the player and what they hold) casts no lamp shadows:
  // it would redraw the lamps' pictures at every step.
  std::vector<const Transform*> carriers;
  for (const FrameLight& l : lights)
    if (l.wantsShadows) carriers.push_back(l.rootOfSource);
  bool lampCastersMoved = false;
  std::vector<Tile> tiles;
  const float atlas = static_cast<float>(shadows.size);
  auto addTile = [&](glm::ivec2 texel, int size, const Mat4& viewProj, const FrameLight& l, bool lamp) {
    Tile tile{texel, size, viewProj, {}, lamp};
    const Vec3 centre(l.position);
    const Frustum frustum(viewProj);
    for (const SceneMesh& m : meshes) {
      if (!m.castShadows || m.look.transparent || (m.root && m.root == l.rootOfSource)) continue;
      if (lamp && m.root && std::find(carriers.begin(), carriers.end(), m.root) != carriers.end()) continue;
      if (!SphereTouches(m.bounds, centre, l.color.w) || !frustum.Sees(m.bounds)) continue;
      tile.casters.push_back(&m);
      if (lamp && m.moved) lampCastersMoved = true;
    }
    shadows.matrices.push_back(IntoTile(Vec2(texel) / atlas, static_cast<float>(size) / atlas) * viewProj);
    tiles.push_back(std::move(tile));
  };
  if (spot) {
    const int size = lamps.empty() ? cell : cell * 2;
    const float cone = std::acos(std::clamp(spot->direction.w, -1.0f, 1.0f)) * 2.0f + 0.1f;
    const Vec3 forward(spot->direction), up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    spot->shadow = Vec4(static_cast<float>(shadows.matrices.size()), 0, 0, 0);
    addTile({0, 0}, size,
            glm::perspectiveLH_NO(std::min(cone, 3.0f), 1.0f, kShadowNear, spot->color.w) *
                LookFrom(Vec3(spot->position), forward, up),
            *spot, false);
  }
  static const Vec3 kFaces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  size_t next = 0;
  std::vector<Vec4> lampsNow;
  for (auto& [score, lamp] : lamps) {
    if (next + 6 > freeCells.size()) break;
    lamp->shadow = Vec4(static_cast<float>(shadows.matrices.size()), 1, 0, 0);
    const Mat4 projection = glm::perspectiveLH_NO(2.0f * std::atan(kFaceWidening), 1.0f, kShadowNear, lamp->color.w);
    for (const Vec3& face : kFaces) {
      const Vec3 up = std::abs(face.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      addTile(freeCells[next++] * cell, cell, projection * LookFrom(Vec3(lamp->position), face, up), *lamp, true);
    }
    lampsNow.push_back(Vec4(Vec3(lamp->position), lamp->color.w));
  }
  const bool redrawLamps = lampCastersMoved || lampsNow != shadows.lampsDrawn;
  shadows.lampsDrawn = lampsNow;
  prepareMs += Ms(prepareStart, Clock::now());

  glBindFramebuffer(GL_FRAMEBUFFER, shadows.framebuffer);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);  // the far sides of the casters: no acne on the lit faces
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 4.0f);
  depth.Use();
  for (const Tile& tile : tiles) {
    if (tile.lamp && !redrawLamps) continue;
    glViewport(tile.texel.x, tile.texel.y, tile.size, tile.size);
    glScissor(tile.texel.x, tile.texel.y, tile.size, tile.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    depth.Set("uViewProj", tile.viewProj);
    for (const SceneMesh* m : tile.casters) {
      const GpuMesh& g = cache.MeshOf(m->mesh);
      if (!g.indexCount) continue;
      depth.Set("uModel", m->model);
      SetSkin(depth, m->bones);
      glBindVertexArray(g.vao);
      DrawPart(g, m->part);
      ++drawCalls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glCullFace(GL_BACK);
}

}  // namespace nw::gl
