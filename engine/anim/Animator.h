#pragma once
// The animation controller on an object: plays the named states of its controller asset, one at
// a time on a single layer, with cross-fades between them, and moves its object by the states'
// root motion.
//
// Requests never restart what already plays: Play or CrossFade to the current state (or to the
// state being faded to) keeps its time. During a cross-fade the current state is still the one
// being left; it becomes the target once the fade completes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace nw {

class Animator : public Component {
  NW_COMPONENT(Animator)

 public:
  static void Describe(TypeBuilder<Animator>& t);

  const AnimatorController* controller() const { return controller_.get(); }
  // Enters the controller's default state (none when the controller is null).
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Jumps to `state` at once. The current state keeps playing where it is; the fade target
  // becomes current without restarting.
  void Play(std::string_view state);
  // Fades to `state` over `normalizedTransition` × the target state's length.
  void CrossFade(std::string_view state, float normalizedTransition);
  // Holds the pose: time stands still and no root motion comes until the next Play or CrossFade.
  void StopPlayback() { stopped_ = true; }
  bool stopped() const { return stopped_; }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }

  // Layer 0: the current state ("" when there is none), its length in seconds at speed 1, and
  // its time as a fraction of that length (0..1, wrapping for loops).
  const std::string& currentStateName() const;
  bool IsName(std::string_view state) const { return currentStateName() == state; }
  float currentStateLength() const;
  float currentNormalizedTime() const;
  // The clip the current state plays ("" when there is none).
  const std::string& currentClipName() const;
  bool isInTransition() const { return fading_; }
  const std::string& nextStateName() const;  // the fade target, "" when not fading

  // This frame's root displacement in world space (speed and fades included), and the same per
  // second. Read them in OnAnimatorMove.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Vec3 velocity() const { return velocity_; }

  // Called by the animation system once per frame with the scaled frame time.
  void Advance(double dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playhead {
    int state = -1;
    double time = 0;  // seconds into the state's clip
  };
  const AnimatorState* StateOf(const Playhead& p) const;
  int Resolve(std::string_view state) const;
  // Moves `p` on by `step` seconds, chaining into next states; returns the root displacement in
  // the object's own axes and collects the events passed.
  Vec3 AdvanceHead(Playhead& p, double step, std::vector<std::string>& events) const;
  void ApplyPose();
  void DeliverRootMotion();
  void PlayNamed(std::string state) { Play(state); }  // for call lists and animation events

  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1;
  bool applyRootMotion_ = true;
  bool stopped_ = false;
  bool registered_ = false;
  Playhead current_;
  Playhead target_;
  bool fading_ = false;
  double fadeLength_ = 0;   // seconds of target time the fade lasts
  double fadeElapsed_ = 0;
  Vec3 deltaPosition_{0.0f};
  Vec3 velocity_{0.0f};
};

}  // namespace nw
