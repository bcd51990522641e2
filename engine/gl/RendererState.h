#pragma once
// What the renderer keeps between frames: programs, GPU copies, the scene's framebuffers, fonts.
// Private to engine/gl.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gl/FontAtlas.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GpuCache.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/Shaders.h"
#include "engine/gl/UiPainter.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace nw::gl {

struct Viewport {
  int x = 0, y = 0, width = 1, height = 1;
};

// A light as the shaders read it, gathered once a frame.
struct FrameLight {
  Vec4 position;   // w: 0 directional, 1 point, 2 spot
  Vec4 direction;  // w: cosine of the cone's edge
  Vec4 color;      // colour times intensity; w: range
  Vec4 boxMin{0.0f}, boxMax{0.0f};  // the room the light stays in (w 1), or none (w 0)
  Vec4 shadow{-1, 0, 0, 0};         // first shadow matrix (< 0 none), 1 for a point light's six faces
  float brightness;
  const Transform* rootOfSource = nullptr;  // the top of the light's hierarchy
  bool wantsShadows = false;        // its own setting: the flashlight's shadow, at any level above 0
};

// Material properties: "_BumpMap" the normal map, "_BumpScale" its strength, "_TileSize" the
// metres one repeat of the textures covers on the faces of a box (walls and floors tile rather
// than stretch); without it the mesh's own uvs apply (imported models).
// The six planes of a view, to skip what lies outside it.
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

// How a material draws: colour, pictures, glow, and whether light and depth apply.
struct Look {
  Color color{1.0f};
  TextureRef texture;
  TextureRef normalMap;
  float bumpScale = 1;
  float tileSize = 0;  // metres a repeat of the texture covers on box faces; 0: the mesh's uvs
  Vec3 emission{0.0f};
  bool unlit = false;
  bool transparent = false;
};

inline Look LookOf(const Material* m) {
  auto Contains = [](const std::string& s, const char* part) { return s.find(part) != std::string::npos; };
  Look l;
  if (!m) return l;
  l.color = m->HasProperty("_BaseColor") ? m->GetColor("_BaseColor") : m->GetColor("_Color");
  l.texture = m->HasProperty("_BaseMap") ? m->GetTexture("_BaseMap") : m->mainTexture();
  l.normalMap = m->GetTexture("_BumpMap");
  l.bumpScale = m->HasProperty("_BumpScale") ? m->GetFloat("_BumpScale") : 1.0f;
  l.tileSize = m->GetFloat("_TileSize");
  if (m->HasProperty("_EmissionColor")) l.emission = Vec3(m->GetColor("_EmissionColor"));
  const std::string& shader = m->shader();
  l.unlit = Contains(shader, "Unlit") || Contains(shader, "Sprites") || Contains(shader, "UI/");
  l.transparent = l.color.a < 0.999f || Contains(shader, "Transparent") || Contains(shader, "Fade") ||
                  m->GetFloat("_Mode") >= 2 || m->GetFloat("_Surface") >= 1;
  return l;
}

// One opaque mesh as this frame sees it, measured once and shared by the shadow and view passes:
// a renderer's own, or a batch of still ones sharing a material.
struct SceneMesh {
  MeshRef mesh;
  SubMesh part;  // the triangles drawn (count 0: all of them)
  int layer;
  Mat4 model;
  Bounds bounds;
  const Material* material;
  Look look;
  const Transform* root;  // the top of its hierarchy (none for a batch): a light never shadows its own carrier
  bool castShadows;
  bool moved = false;     // since the last frame
  const std::vector<Mat4>* bones = nullptr;  // a skinned mesh's bone matrices this frame
};

// The skinned figures of `renderers` into `out`, each drawn on its own and bent by its bones.
void GatherSkinned(const std::vector<Renderer*>& renderers, std::vector<SceneMesh>& out);
// Tells `program` whether the next draw is skinned, and by which bone matrices.
void SetSkin(Program& program, const std::vector<Mat4>* bones);

// Still meshes of one material near each other (about a room), joined into one mesh in world
// space so a furnished room costs a few draws rather than one a piece. A member that moves
// (a door swinging) leaves its batch for good and draws on its own.
struct StaticBatch {
  struct Member {
    Ref<MeshRenderer> renderer;
    const MeshRenderer* address;  // its key in the lookup, still known once the renderer is gone
    size_t slot;                  // which of its submeshes (an imported model has several)
    MeshRef mesh;
    Mat4 model;
    bool seen = false;
  };
  std::vector<Member> members;
  MeshRef joined;  // null until built, and again when a member leaves or joins
  Bounds bounds;
};

class StaticBatches {
 public:
  // The frame's opaque meshes into `out`: still ones by batch, moving ones by themselves.
  void Gather(const std::vector<Renderer*>& renderers, std::vector<SceneMesh>& out);

 private:
  struct Key {
    const Material* material;
    int layer;
    bool castShadows;
    int cellX, cellY, cellZ;
    auto operator<=>(const Key&) const = default;
  };
  std::map<Key, StaticBatch> batches_;
  std::map<std::pair<const MeshRenderer*, size_t>, Key> memberOf_;
  struct Moving {
    Ref<MeshRenderer> renderer;
    Mat4 model;  // where it was last frame
  };
  std::unordered_map<const MeshRenderer*, Moving> moving_;
};

// The depth pictures of this frame's shadow-casting lights, side by side in one texture.
struct ShadowAtlas {
  int size = 0;
  GLuint texture = 0, framebuffer = 0;
  std::vector<Mat4> matrices;  // world to atlas texture coordinates and depth
  // The lamps whose faces the atlas holds (position and range): still lamps over still casters
  // keep their pictures from frame to frame.
  std::vector<Vec4> lampsDrawn;
  void Ensure(int size);
  void Free();
  ~ShadowAtlas() { Free(); }
};

// Where each room-bound light may shine, found once from the room it stands in.
struct LightRoom {
  Ref<Light> light;
  const Transform* parent;
  Vec3 position;
  Vec4 min, max;
};

// The picture the cameras draw into, at the quality level's resolution; multi-sampled scenes
// resolve into `color` before the screen passes.
struct SceneTargets {
  int width = 0, height = 0, samples = 0;
  GLuint msFramebuffer = 0, msColor = 0, msDepth = 0;
  GLuint framebuffer = 0, color = 0, depth = 0;
  GLuint pingFramebuffer[2] = {0, 0}, ping[2] = {0, 0};
  // The bloom's bright parts at a quarter of the size, and its blur's other half.
  int bloomWidth = 0, bloomHeight = 0;
  GLuint bloomFramebuffer[2] = {0, 0}, bloom[2] = {0, 0};
  void Ensure(int w, int h, int samples);
  void Free();
  GLuint drawFramebuffer() const { return samples > 0 ? msFramebuffer : framebuffer; }
  ~SceneTargets() { Free(); }
};

// The main camera's view as the glow pass needs it for the flashlight's beam.
struct BeamView {
  bool on = false;
  Mat4 inverseViewProj{1.0f};
  Vec3 eye{0.0f};
  Vec4 position{0.0f};   // w: the metres of beam that glow
  Vec4 direction{0.0f};  // w: cosine of the cone's edge
  Vec4 color{0.0f};      // scattered per metre; w: the light's range
};

struct GlRenderer::Impl {
  explicit Impl(Engine& e);
  bool Build(std::string& error);
  RenderStats Frame(GLuint out, int width, int height, bool finish);

  // One camera's view into the bound framebuffer.
  void DrawView(Camera& camera, Viewport vp, const Mat4& view, const Mat4& projection, Vec3 eye);
  void DrawCamera(Camera& camera, Viewport vp, bool headset);
  void GatherLights();
  void GatherMeshes();
  // The box of the room a light stands in: the smallest of its parents, room-sized, whose
  // renderers enclose it; none for a light on its own.
  void RoomOf(const Light& light, FrameLight& f);
  // Picks the shadow-casting lights near `eye` and draws their depth into the atlas.
  void RenderShadows(Vec3 eye);
  void PostAndComposite(GLuint out, int width, int height, const std::vector<Camera*>& screenCameras);
  void PaintOverlays(int width, int height, const std::vector<Camera*>& screenCameras);
  void PaintHud(int width, int height);

  Engine& engine;
  // The lit and composite programs for what a draw needs, built on first use; null when the
  // driver refuses one.
  Program* Lit(const shaders::LitVariant& variant);
  Program* Composite(const shaders::CompositeVariant& variant);

  Program depth, quad, blur, glow;
  std::unordered_map<int, std::unique_ptr<Program>> litPrograms, compositePrograms;
  GpuCache cache;
  QuadBatch batch;
  FontLibrary fonts;
  UiPainter painter;
  SceneTargets targets;
  MeshRef quadMesh;
  std::vector<FrameLight> lights;
  std::vector<SceneMesh> meshes;
  StaticBatches batches;
  ShadowAtlas shadows;
  BeamView beam;
  std::unordered_map<const Light*, LightRoom> rooms;
  int maxSamples = 0;
  int drawCalls = 0;
  double prepareMs = 0;  // this frame's own work before GL: gathering, culling, choosing lights
  bool hudVisible = false;
  bool timePasses = false;
  std::vector<std::string> hudLines;
};

}  // namespace nw::gl
