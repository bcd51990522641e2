/*
 * Gathers the scene's walkable triangles into one mesh and steps the registered agents over it.
 * Loading a scene triggers Build, which replaces mesh_ and raises version_; NavigationStep hands
 * both to each agent, which compares the version with its own to notice a rebuild. Without a mesh,
 * queries return empty results and agents are not stepped.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavWalkable.h"

namespace nw {

NavigationSystem::~NavigationSystem() = default;

NavigationSystem* NavigationSystem::Of(Engine& engine) { return engine.Get<NavigationSystem>(); }

NavGeometry NavigationSystem::CollectGeometry(Engine& engine) {
  NavGeometry geometry;
  MeshLibrary* library = MeshLibrary::Of(engine);
  MeshRef box = library ? library->Find("Box") : nullptr;
  for (NavWalkable* w : engine.scene().FindObjectsOfType<NavWalkable>()) {
    if (!w->enabled()) continue;
    // A walkable without a mesh of its own counts as a box; with no box either, it is left out.
    const MeshRef& m = w->mesh ? w->mesh : box;
    if (!m) continue;
    geometry.Add(m->positions, m->indices, w->transform().localToWorldMatrix(), w->blocking);
  }
  return geometry;
}

NavBuildSettings NavigationSystem::SceneSettings(Engine& engine) {
  auto* s = engine.scene().FindObjectOfType<NavMeshSettings>();
  return s ? s->ToBuildSettings() : NavBuildSettings{};
}

bool NavigationSystem::Build() {
  // Raised before anything can fail, so a build that ends without a mesh also makes the agents'
  // places stale.
  ++version_;
  mesh_.reset();
  const NavGeometry geometry = CollectGeometry(engine_);
  // blocking has one entry per triangle, so a single false means possible ground. An empty scene
  // or one of walls alone ends here without an error in the log.
  const bool anyGround = std::find(geometry.blocking.begin(), geometry.blocking.end(), false) != geometry.blocking.end();
  if (!anyGround) return false;
  std::string error;
  mesh_ = NavMesh::Build(geometry, SceneSettings(engine_), &error);
  if (!mesh_) {
    Log::Error(error);
    return false;
  }
  // No build time in the line: the same scene and input give the same log, byte for byte
  // (bench/ measures the build).
  char line[160];
  std::snprintf(line, sizeof line, "Navigation mesh built: %d polygons from %zu triangles",
                mesh_->polygonCount(), geometry.triangleCount());
  Log::Info(line);
  return true;
}

std::optional<Vec3> NavigationSystem::SamplePosition(Vec3 p, float radius) const {
  if (!mesh_) return std::nullopt;
  auto hit = mesh_->SamplePosition(p, radius);
  if (!hit) return std::nullopt;
  return hit->point;
}

NavPath NavigationSystem::CalculatePath(Vec3 from, Vec3 to) const {
  return mesh_ ? mesh_->CalculatePath(from, to) : NavPath{};
}

void NavigationSystem::OnSceneLoaded(const std::string&) { Build(); }

void NavigationSystem::NavigationStep(double dt) {
  // Runs before the mesh check, so references to destroyed agents are dropped even while there is
  // no mesh.
  std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
  if (!mesh_) return;
  for (const Ref<NavMeshAgent>& a : agents_)
    if (NavMeshAgent* agent = a.get()) agent->Advance(*mesh_, version_, dt);
}

void NavigationSystem::Register(NavMeshAgent* agent) {
  // A second entry would advance the same agent twice in each step.
  if (std::none_of(agents_.begin(), agents_.end(), [&](const Ref<NavMeshAgent>& a) { return a == agent; }))
    agents_.emplace_back(agent);
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a == agent; });
}

}  // namespace nw
