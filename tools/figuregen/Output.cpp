/*
 * Builds every generated file in memory, as contents keyed by relative path, and leaves writing to
 * the caller. Each figure's mesh is built before its prefab, because building it also yields the
 * slots that the prefab lists as materials. Controllers and scare clips are then made from the
 * same skeletons as the meshes, so bone names and lengths agree.
 */
#include "tools/figuregen/Output.h"

#include <nlohmann/json.hpp>

#include "tools/figuregen/Clips.h"
#include "tools/figuregen/Figures.h"

namespace nightwake::figuregen {

namespace {

// Rounds to four decimals in double, so that 0.1f is printed as 0.1 and not as 0.10000000149.
nw::Json Numbers(nw::Vec3 v) {
  auto r = [](float x) { return std::round(static_cast<double>(x) * 10000.0) / 10000.0; };
  return nw::Json::array({r(v.x), r(v.y), r(v.z)});
}

// Calls itself for each child, so starting from the hips writes the whole tree. A zero rotation
// and an empty child list are left out.
nw::Json BoneObject(const Skeleton& s, int bone) {
  nw::Json o = {{"name", kBones[bone].name}, {"position", Numbers(s.offset[bone])}};
  if (s.restEuler[bone] != nw::Vec3(0.0f)) o["rotation"] = Numbers(s.restEuler[bone]);
  nw::Json children = nw::Json::array();
  for (int c = 0; c < kBoneCount; ++c)
    if (kBones[c].parent == bone) children.push_back(BoneObject(s, c));
  if (!children.empty()) o["children"] = children;
  return o;
}

std::string Prefab(const Figure& f, const std::vector<Slot>& slots) {
  nw::Json materials = nw::Json::array();
  // Materials keep the order in which BuildMesh returned the slots; do not sort them.
  for (Slot slot : slots) {
    const Look& look = f.body.looks[slot];
    nw::Json m = {{"shader", "Standard"}, {"_Color", Numbers(look.color)}};
    if (look.emission != nw::Vec3(0.0f)) m["_EmissionColor"] = Numbers(look.emission);
    materials.push_back(m);
  }
  // The object is called "Figure" for every figure, and only the mesh name differs, so clip paths
  // that start with "Figure/" suit them all.
  const nw::Json prefab = {
      {"name", "Figure"},
      {"components", nw::Json::array({{{"component", "SkinnedMeshRenderer"}, {"mesh", "Figure_" + f.name},
                                       {"materials", materials}}})},
      {"children", nw::Json::array({BoneObject(f.body.skeleton, kHips)})}};
  return "// Made by nightwake_figuregen: the " + f.name + " figure at rest, its bones as objects.\n" +
         prefab.dump(1) + "\n";
}

}  // namespace

std::map<std::string, std::string> GenerateAll() {
  std::map<std::string, std::string> files;
  for (const Figure& f : AllFigures()) {
    std::vector<Slot> slots;
    const nw::Mesh mesh = BuildMesh(f.body, "Figure_" + f.name, slots);
    files["meshes/Figure_" + f.name + ".nwmesh"] = nw::WriteMeshFile(mesh);
    files["prefabs/Figure_" + f.name + ".json"] = Prefab(f, slots);
  }
  // The ghost and the watcher share the woman's skeleton, because hiding her face does not change
  // her bones.
  const Skeleton zombie = ZombieBody().skeleton, woman = PaleWomanBody(false).skeleton;
  for (const ControllerDef& c : {ZombieController(zombie), GhostController(woman), WatcherController(woman)})
    files["animators/" + c.name + ".json"] = ControllerJson(c, c.name == "Zombie" ? zombie : woman).dump(1) + "\n";
  for (const ClipDef& clip : WatcherScareClips(woman))
    files["animations/" + clip.name + ".json"] = ClipJson(clip, "", woman).dump(1) + "\n";
  return files;
}

}  // namespace nightwake::figuregen
