#pragma once
// A body that walks the navigation mesh: its place on the mesh drives the object's transform
// (height from the surface under it), and each navigation step moves it along its path's corners,
// at the speed the animation fed in this frame or else at its own. Agents pass through colliders:
// door leaves and the player never stop them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPath.h"

namespace nw {

class NavigationSystem;

class NavMeshAgent : public Component {
  NW_COMPONENT(NavMeshAgent)
 public:
  static void Describe(TypeBuilder<NavMeshAgent>& t);
  void OnEnable() override;
  void OnDisable() override;

  // Scene settings.
  float speed = 3.5f;            // metres a second, when no velocity is fed
  float angularSpeed = 120.0f;   // degrees a second the body turns toward where it walks
  float acceleration = 8.0f;     // how fast its own speed builds up; 0 or less: at once
  float stoppingDistance = 0.0f;
  bool autoBraking = true;       // stop at stoppingDistance before the end, else walk to the end
  float height = 2.0f;
  float radius = 0.5f;
  bool updatePosition = true;    // the agent moves the transform
  bool updateRotation = true;    // ... and turns it

  // Snaps to the mesh point nearest `p` and drops the path. False when the mesh is not near.
  bool Warp(Vec3 p);
  // Plans at once (never pending). False, and no path, when no route starts or ends on the mesh;
  // a partial route is followed as far as it goes.
  bool SetDestination(Vec3 target);
  // Follows a path planned earlier; false for an empty or invalid one.
  bool SetPath(const NavPath& path);
  void ResetPath();
  // The path from here to `target`, without following it.
  NavPath CalculatePath(Vec3 target) const;

  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  bool hasPath() const { return !corners_.empty(); }
  bool pathPending() const { return false; }
  NavPathStatus pathStatus() const { return pathStatus_; }
  Vec3 destination() const { return destination_; }
  // Along the rest of the path; 0 without one.
  float remainingDistance() const;
  // The remaining corners, the agent's own point first.
  NavPath path() const;

  // Root motion for this frame: its horizontal length sets how far the agent walks in the next
  // navigation step. Fed again every animation update, forgotten after each step.
  void SetVelocity(Vec3 v);
  // What the agent actually moved in the last step, per second.
  Vec3 velocity() const { return velocity_; }
  Vec3 nextPosition() const { return location_.point; }
  bool isOnNavMesh() const { return onMesh_; }

  // Called by the navigation step.
  void Advance(const NavMesh& mesh, uint64_t meshVersion, double dt);

 private:
  NavigationSystem* system() const;
  const NavMesh* mesh() const;
  bool EnsureOnMesh();
  bool Snap(const NavMesh& mesh, Vec3 p);
  void PlaceTransform();
  void Follow(std::vector<Vec3> corners, NavPathStatus status);
  float Walk(const NavMesh& mesh, float distance);

  NavLocation location_;
  bool onMesh_ = false;
  uint64_t meshVersion_ = 0;
  uint64_t transformVersion_ = 0;
  std::vector<Vec3> corners_;  // still ahead, nearest first
  NavPathStatus pathStatus_ = NavPathStatus::Invalid;
  Vec3 destination_{0.0f};
  bool stopped_ = false;
  bool velocityFed_ = false;
  Vec3 fedVelocity_{0.0f};
  Vec3 velocity_{0.0f};
  float currentSpeed_ = 0;
};

}  // namespace nw
