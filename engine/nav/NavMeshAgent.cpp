/*
 * Moves an object over the navigation mesh one step at a time. location_ holds the agent's place
 * and corners_ the rest of its route: SetDestination or SetPath fills corners_ through Follow,
 * then Advance lets Walk consume them and writes the result to the transform. Two version numbers
 * tell whether that place still holds. A rebuilt mesh drops the place and the path, while a
 * transform moved from outside makes the agent snap to the mesh again.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationSystem.h"

namespace nw {

NW_REGISTER_COMPONENT(NavMeshAgent)

namespace {
// A corner this close counts as where the agent already stands.
constexpr float kSamePoint = 0.01f;
// Braking stops this much inside the stopping distance, so "remaining <= stopping" holds on
// arrival despite rounding.
constexpr float kBrakeSlack = 1e-3f;

// Drops the height, so that neither a slope nor vertical root motion changes the pace or tilts the
// body.
Vec3 Horizontal(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }
}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
  t.Summary(
      "A body that walks the navigation mesh along its path, at the speed its animation feeds in or else at its "
      "own.");
  // isStopped binds stopped_ itself rather than going through SetStopped; Advance also clears
  // currentSpeed_ on a step that finds stopped_ set.
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("height", &NavMeshAgent::height)
      .Field("radius", &NavMeshAgent::radius)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::stopped_)
      .Op("ResetPath", &NavMeshAgent::ResetPath)
      .Op("SetStopped", &NavMeshAgent::SetStopped);
}

NavigationSystem* NavMeshAgent::system() const { return NavigationSystem::Of(engine()); }

const NavMesh* NavMeshAgent::mesh() const {
  auto* s = system();
  return s ? s->mesh() : nullptr;
}

void NavMeshAgent::OnEnable() {
  if (auto* s = system()) s->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (auto* s = system()) s->Unregister(this);
}

// Changes the agent's state only when a polygon is found. The box reaches at least 1 to each side:
// radius 0.5 and height 2 give half extents of (1, 2, 1).
bool NavMeshAgent::Snap(const NavMesh& navMesh, Vec3 p) {
  const Vec3 extents(std::max(1.0f, radius * 2.0f), std::max(1.0f, height), std::max(1.0f, radius * 2.0f));
  auto hit = navMesh.Locate(p, extents);
  if (!hit) return false;
  location_ = *hit;
  onMesh_ = true;
  if (auto* s = system()) meshVersion_ = s->version();
  return true;
}

// Calls that plan a route go through here first, because they may come before the first step,
// after a rebuild or after an outside move. A place that still holds is kept as it is.
bool NavMeshAgent::EnsureOnMesh() {
  const NavMesh* m = mesh();
  if (!m) return false;
  const bool moved = updatePosition && transform().version() != transformVersion_;
  if (onMesh_ && meshVersion_ == system()->version() && !moved) return true;
  onMesh_ = false;
  return Snap(*m, transform().position());
}

void NavMeshAgent::PlaceTransform() {
  if (!updatePosition) return;
  transform().SetPosition(location_.point);
  // Recorded after the write, or the agent's own move would look like an outside one on the next
  // check.
  transformVersion_ = transform().version();
}

// On failure the old place and path are kept, since nothing is changed before Snap succeeds.
bool NavMeshAgent::Warp(Vec3 p) {
  const NavMesh* m = mesh();
  if (!m || !Snap(*m, p)) {
    Log::Warning("NavMeshAgent " + gameObject().path() + ": no navigation mesh near the warp point");
    return false;
  }
  ResetPath();
  velocity_ = Vec3(0.0f);
  PlaceTransform();
  return true;
}

// Needs location_ to be set already. With corners 0, 0.005 and 2 away from the agent, only the
// last one is kept.
void NavMeshAgent::Follow(std::vector<Vec3> corners, NavPathStatus status) {
  // The first corner is normally where the agent stands; so are all of them for a trip to its
  // own point, which then leaves it with no path.
  auto firstAhead = std::find_if(corners.begin(), corners.end(), [&](const Vec3& c) {
    return glm::distance(c, location_.point) > kSamePoint;
  });
  corners.erase(corners.begin(), firstAhead);
  corners_ = std::move(corners);
  pathStatus_ = corners_.empty() ? NavPathStatus::Invalid : status;
}

NavPath NavMeshAgent::CalculatePath(Vec3 target) const {
  const NavMesh* m = mesh();
  // After a rebuild location_ belongs to the old mesh, so it must not be used as the start.
  if (!m || !onMesh_ || meshVersion_ != system()->version()) {
    // Not placed yet (before its first step): plan from where the object stands.
    return m ? m->CalculatePath(transform().position(), target) : NavPath{};
  }
  return m->CalculatePath(location_.point, target);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  if (!EnsureOnMesh()) {
    ResetPath();
    return false;
  }
  NavPath p = mesh()->CalculatePath(location_.point, target);
  if (p.status == NavPathStatus::Invalid) {
    ResetPath();
    return false;
  }
  // A partial route ends short of the target, so destination() then reports where the agent will
  // really end up. This must be read before the corners are moved out on the next line.
  if (!p.corners.empty()) destination_ = p.corners.back();
  Follow(std::move(p.corners), p.status);
  return true;
}

// Corners are taken as given, without planning again: the agent heads from its present place to
// the first corner more than kSamePoint away.
bool NavMeshAgent::SetPath(const NavPath& p) {
  if (p.status == NavPathStatus::Invalid || p.corners.empty() || !EnsureOnMesh()) {
    ResetPath();
    return false;
  }
  destination_ = p.corners.back();
  Follow(p.corners, p.status);
  return true;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  pathStatus_ = NavPathStatus::Invalid;
}

// Keeps the corners, so clearing the flag resumes the same path, with the agent's own speed
// building up from 0.
void NavMeshAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped) {
    currentSpeed_ = 0;
    velocity_ = Vec3(0.0f);
  }
}

float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0;
  float total = glm::distance(location_.point, corners_.front());
  for (size_t i = 1; i < corners_.size(); ++i) total += glm::distance(corners_[i - 1], corners_[i]);
  return total;
}

NavPath NavMeshAgent::path() const {
  NavPath p;
  if (corners_.empty()) return p;
  p.status = pathStatus_;
  p.corners.push_back(location_.point);
  p.corners.insert(p.corners.end(), corners_.begin(), corners_.end());
  return p;
}

// The flag is kept apart from the value so that a fed velocity of zero holds the agent still
// instead of falling back to its own speed.
void NavMeshAgent::SetVelocity(Vec3 v) {
  fedVelocity_ = v;
  velocityFed_ = true;
}

float NavMeshAgent::Walk(const NavMesh& navMesh, float distance) {
  float budget = distance;
  // With 5 remaining and a stopping distance of 1, at most 4.001 is walked, and the last corner
  // stays in the path. With a stopping distance of 0 the limit exceeds what remains, so the last
  // corner is consumed and the path ends.
  if (autoBraking) budget = std::min(budget, std::max(0.0f, remainingDistance() - stoppingDistance + kBrakeSlack));
  float walked = 0;
  // One step may pass several corners. With a budget of 0.5 and corners 0.2 and then 1.0 further
  // on, the first is consumed and the remaining 0.3 goes toward the second.
  while (budget > 0 && !corners_.empty()) {
    const Vec3 corner = corners_.front();
    const float toCorner = glm::distance(location_.point, corner);
    if (toCorner <= budget) {
      location_ = navMesh.MoveAlongSurface(location_, corner);
      corners_.erase(corners_.begin());
      budget -= toCorner;
      walked += toCorner;
    } else {
      // toCorner is larger than a positive budget here, so the division is never by zero.
      location_ = navMesh.MoveAlongSurface(location_, location_.point + (corner - location_.point) * (budget / toCorner));
      walked += budget;
      budget = 0;
    }
  }
  if (corners_.empty()) pathStatus_ = NavPathStatus::Invalid;
  return walked;
}

void NavMeshAgent::Advance(const NavMesh& navMesh, uint64_t meshVersion, double dt) {
  // Taken and cleared before any early return, so a velocity fed for a step that cannot move does
  // not leak into a later one.
  const bool fed = velocityFed_;
  velocityFed_ = false;
  if (meshVersion != meshVersion_) {
    onMesh_ = false;
    ResetPath();
  }
  // Someone else put the object somewhere (a respawn, a cut-scene): take up the agent from there.
  if (onMesh_ && updatePosition && transform().version() != transformVersion_) Snap(navMesh, transform().position());
  if (!onMesh_ && !Snap(navMesh, transform().position())) {
    velocity_ = Vec3(0.0f);
    return;
  }

  // Read after any snapping, so a jump to a new place does not show up as velocity.
  const Vec3 before = location_.point;
  const bool moving = !stopped_ && hasPath() && dt > 0;
  if (moving) {
    float pace;
    if (fed) {
      pace = glm::length(Horizontal(fedVelocity_));
    } else {
      // At acceleration 8 and dt 0.02 each step adds 0.16, so a speed of 3.5 is reached on the
      // 22nd step.
      currentSpeed_ = acceleration > 0 ? std::min(speed, currentSpeed_ + acceleration * static_cast<float>(dt)) : speed;
      pace = currentSpeed_;
    }
    // Must be read before Walk, which may erase this corner and leave corners_ empty.
    const Vec3 heading = Horizontal(corners_.front() - location_.point);
    Walk(navMesh, pace * static_cast<float>(dt));
    if (updateRotation && glm::length(heading) > 1e-4f) {
      const Quat want = math::LookRotation(glm::normalize(heading));
      transform().SetRotation(math::RotateTowards(transform().rotation(), want, angularSpeed * static_cast<float>(dt)));
    }
  } else {
    currentSpeed_ = 0;
  }
  // Measured from the distance really covered, so it includes climbing and drops when braking cuts
  // the step short.
  velocity_ = dt > 0 ? (location_.point - before) / static_cast<float>(dt) : Vec3(0.0f);
  if (!hasPath()) currentSpeed_ = 0;
  PlaceTransform();
  // Also needed with updatePosition off, where PlaceTransform returns early: turning it on later
  // then does not count older changes as an outside move.
  transformVersion_ = transform().version();
}

}  // namespace nw
