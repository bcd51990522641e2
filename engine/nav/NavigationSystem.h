#pragma once
// The level's navigation mesh and the agents walking it. The mesh is built from the scene's
// NavWalkable objects when a scene loads (or when asked); agents move right after the animation
// step, with the root motion just fed to them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"

namespace nw {

class Engine;
class Scene;
class NavMeshAgent;

class NavigationSystem : public Subsystem {
 public:
  explicit NavigationSystem(Engine& engine) : engine_(engine) {}
  ~NavigationSystem() override;
  static NavigationSystem* Of(Engine& engine);

  // Builds from the live scene: every active NavWalkable, with the first NavMeshSettings found.
  // Logs the build in one line; a scene without walkable ground simply has no mesh.
  bool Build();
  // The triangles Build would use.
  static NavGeometry CollectGeometry(Engine& engine);
  static NavBuildSettings SceneSettings(Engine& engine);

  const NavMesh* mesh() const { return mesh_.get(); }
  // Changes with every build, so agents know their polygon is stale.
  uint64_t version() const { return version_; }

  // The mesh point nearest `p` (straight-line, any floor) within `radius`, if any.
  std::optional<Vec3> SamplePosition(Vec3 p, float radius) const;
  NavPath CalculatePath(Vec3 from, Vec3 to) const;

  void OnSceneLoaded(const std::string& name) override;
  void NavigationStep(double dt) override;

  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  size_t agentCount() const { return agents_.size(); }

 private:
  Engine& engine_;
  std::unique_ptr<NavMesh> mesh_;
  uint64_t version_ = 0;
  std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace nw
