/*
 * Moves named clip states through time once a frame and turns them into events, a pose and root
 * motion. Play and CrossFade only set playheads; Advance later moves them, mixes their root
 * displacement by the fade weight, sends the events passed on the way, then writes the pose and
 * hands out the displacement. The second playhead, target_, counts only while fading_ is true, so
 * every reader checks that flag first. An animator joins AnimationSystem in OnEnable and leaves it
 * in OnDisable.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace nw {

NW_REGISTER_COMPONENT(Animator)

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Summary(
      "The animation controller on an object: plays the named states of its controller asset with cross-fades, and "
      "moves its object by their root motion.");
  t.Field("controller", &Animator::controller_)
      .Field("speed", &Animator::speed_)
      .Field("applyRootMotion", &Animator::applyRootMotion_)
      .Op("Play", &Animator::PlayNamed)
      .Op("StopPlayback", &Animator::StopPlayback)
      .Op("SetSpeed", &Animator::SetSpeed);
}

namespace {
// The name getters return references, so with no state they need an object that outlives the call.
const std::string kNone;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // target_ still holds an index into the former controller's states; clearing the flag keeps it
  // from being read.
  fading_ = false;
  stopped_ = false;
  current_ = Playhead{controller_ ? controller_->defaultState : -1, 0};
}

void Animator::Awake() {
  // A controller written straight into the described field does not pass through SetController, so
  // the default state is entered here. A state already chosen is kept.
  if (controller_ && current_.state < 0) current_.state = controller_->defaultState;
}

void Animator::OnEnable() {
  // registered_ pairs each Add with one Remove, even if enabling is repeated or there was no
  // system at the time.
  if (auto* system = engine().Get<AnimationSystem>(); system && !registered_) {
    system->Add(this);
    registered_ = true;
  }
}

void Animator::OnDisable() {
  if (auto* system = engine().Get<AnimationSystem>(); system && registered_) system->Remove(this);
  registered_ = false;
}

const AnimatorState* Animator::StateOf(const Playhead& p) const {
  // Covers -1 (no state) as well as an index beyond the present controller's list; callers read
  // null as nothing to play.
  if (!controller_ || p.state < 0 || p.state >= static_cast<int>(controller_->states.size()))
    return nullptr;
  return &controller_->states[p.state];
}

int Animator::Resolve(std::string_view state) const {
  const int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0)
    Log::Warning("Animator on " + gameObject().path() + ": no state named '" + std::string(state) +
                 "'");
  return index;
}

void Animator::Play(std::string_view state) {
  const int index = Resolve(state);
  // An unknown name only logs: the running state, a fade and a stop all stay as they were.
  if (index < 0) return;
  stopped_ = false;
  if (fading_ && target_.state == index) {
    current_ = target_;  // the fade completes at once, the target keeps its time
  } else if (current_.state != index) {
    current_ = Playhead{index, 0};
  }
  // Also reached when the request names the state being left: with A fading to B, Play of A drops
  // B and A runs on from its present time.
  fading_ = false;
}

void Animator::CrossFade(std::string_view state, float normalizedTransition) {
  const int index = Resolve(state);
  if (index < 0) return;
  stopped_ = false;
  if (current_.state == index || (fading_ && target_.state == index)) return;
  // With nothing to fade from, the state is entered directly.
  if (current_.state < 0) {
    Play(state);
    return;
  }
  // A new request during a fade starts from where the running fade was heading.
  if (fading_) current_ = target_;
  // The transition is a fraction of the target clip: 0.25 of a 2 second clip fades for 0.5
  // seconds. A zero or negative transition, or a clip without length, switches at once, which also
  // keeps fadeLength_ above zero for the divisions in Advance and ApplyPose.
  const double length = controller_->states[index].clip->length * std::max(normalizedTransition, 0.0f);
  if (length <= 0) {
    current_ = Playhead{index, 0};
    fading_ = false;
    return;
  }
  target_ = Playhead{index, 0};
  fading_ = true;
  fadeLength_ = length;
  fadeElapsed_ = 0;
}

const std::string& Animator::currentStateName() const {
  const AnimatorState* s = StateOf(current_);
  return s ? s->name : kNone;
}

float Animator::currentStateLength() const {
  const AnimatorState* s = StateOf(current_);
  return s ? s->clip->length : 0;
}

float Animator::currentNormalizedTime() const {
  const AnimatorState* s = StateOf(current_);
  if (!s) return 0;
  // A clip without length counts as finished, hence 1 and no division by zero.
  return s->clip->length > 0 ? static_cast<float>(current_.time / s->clip->length) : 1;
}

const std::string& Animator::currentClipName() const {
  const AnimatorState* s = StateOf(current_);
  return s ? s->clip->name : kNone;
}

const std::string& Animator::nextStateName() const {
  const AnimatorState* s = fading_ ? StateOf(target_) : nullptr;
  return s ? s->name : kNone;
}

namespace {

// Events that playback reaches while moving from `from` to `to` seconds into a clip; those at the
// very start fire as soon as the clip begins to move.
void CollectEvents(const AnimationClip& clip, double from, double to, std::vector<std::string>& out) {
  for (const AnimationEvent& e : clip.events) {
    const double at = e.normalizedTime * clip.length;
    // The start is excluded and the end included, so an event on the border of two steps fires
    // once: at 1.0 it belongs to the step 0.9 to 1.0, not to 1.0 to 1.1. An event at 0 would never
    // pass that test and gets its own.
    if ((at > from && at <= to) || (at == 0 && from == 0 && to > 0)) out.push_back(e.operation);
  }
}

}  // namespace

Vec3 Animator::AdvanceHead(Playhead& p, double step, std::vector<std::string>& events) const {
  Vec3 displacement{0.0f};
  // A chain of zero-length states must not spin forever.
  for (int hops = 0; hops < 32; ++hops) {
    const AnimatorState* s = StateOf(p);
    if (!s) break;
    const AnimationClip& clip = *s->clip;
    const double length = clip.length;
    if (clip.loop && length > 0) {
      double t = p.time;
      double left = step;
      while (left > 0) {
        // Cutting at the clip's end lets each round fire its events again. In a 1 second loop at
        // 0.9, a step of 0.3 becomes slices of 0.1 and 0.2 and leaves the time at 0.2.
        const double slice = std::min(left, length - t);
        const bool wraps = t + slice >= length;
        CollectEvents(clip, t, t + slice, events);
        displacement += clip.rootVelocity * static_cast<float>(slice);
        t = wraps ? 0 : t + slice;
        left -= slice;
      }
      p.time = t;
      break;
    }
    if (p.time >= length) {  // at the end already: hold, or pass through a zero-length state
      if (s->next.empty()) break;
      p = Playhead{controller_->FindState(s->next), 0};
      continue;
    }
    const double slice = std::min(step, length - p.time);
    const bool reachesEnd = p.time + slice >= length;
    CollectEvents(clip, p.time, p.time + slice, events);
    displacement += clip.rootVelocity * static_cast<float>(slice);
    p.time += slice;
    // With 0.1 seconds left in the clip and a step of 0.3, the next state receives 0.2. Landing
    // exactly on the end enters the next state with nothing left to spend, so its events at 0 wait
    // for the next movement.
    step -= slice;
    if (!reachesEnd || s->next.empty()) break;
    // The time left over runs on in the next state, so chains keep their rhythm.
    p = Playhead{controller_->FindState(s->next), 0};
  }
  return displacement;
}

void Animator::Advance(double dt) {
  deltaPosition_ = Vec3{0.0f};
  velocity_ = Vec3{0.0f};
  std::vector<std::string> events;
  if (controller_ && current_.state >= 0 && !stopped_) {
    // A negative speed counts as 0; clips do not run backwards.
    const double step = dt * std::max(speed_, 0.0f);
    Vec3 local = AdvanceHead(current_, step, events);
    if (fading_) {
      // Both heads move during a fade, so events of the state being left still fire, ahead of the
      // target's.
      const Vec3 toward = AdvanceHead(target_, step, events);
      fadeElapsed_ += step;
      // At 0.1 of a 0.5 second fade w is 0.2: four fifths of the old motion and one fifth of the
      // new.
      const float w = static_cast<float>(std::min(fadeElapsed_ / fadeLength_, 1.0));
      local = local * (1 - w) + toward * w;
      // The target takes over with the time it has gathered, before ApplyPose runs, so this frame
      // already shows it alone.
      if (w >= 1) {
        current_ = target_;
        fading_ = false;
      }
    }
    deltaPosition_ = transform().TransformDirection(local);
    // Dividing by dt rather than step keeps the playback speed in the velocity.
    if (dt > 0) velocity_ = deltaPosition_ / static_cast<float>(dt);
  }
  // An operation may destroy this animator or deactivate its object, so both are checked before
  // each event and the rest are dropped. Events go out after the playheads have settled; a handler
  // that calls Play therefore changes the pose applied below.
  Ref<Animator> self(this);
  for (const std::string& op : events) {
    if (!self || !gameObject().activeInHierarchy()) break;
    // A rig below the character (the eyes, the hand) tells the character it belongs to.
    gameObject().SendMessageUpwards(op);
  }
  if (!self) return;
  ApplyPose();
  DeliverRootMotion();
}

void Animator::ApplyPose() {
  const AnimatorState* from = StateOf(current_);
  if (!from) return;
  const AnimatorState* to = fading_ ? StateOf(target_) : nullptr;
  const float w = to ? static_cast<float>(std::min(fadeElapsed_ / fadeLength_, 1.0)) : 0;
  auto normalised = [](const Playhead& p, const AnimationClip& c) {
    return c.length > 0 ? static_cast<float>(p.time / c.length) : 1.0f;
  };
  auto apply = [&](const TransformTrack& track, TrackPose pose) {
    // An empty path means the animator's own transform. A path that finds no child is skipped.
    Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!t) return;
    if (pose.localPosition) t->SetLocalPosition(*pose.localPosition);
    if (pose.localRotation) t->SetLocalRotation(*pose.localRotation);
  };
  for (const TransformTrack& track : from->clip->tracks) {
    TrackPose pose = SampleTrack(track, normalised(current_, *from->clip));
    if (to) {
      for (const TransformTrack& other : to->clip->tracks) {
        if (other.path != track.path) continue;
        const TrackPose next = SampleTrack(other, normalised(target_, *to->clip));
        // A channel is blended only when both clips animate it; otherwise the pose sampled from
        // the current state stands.
        if (pose.localPosition && next.localPosition)
          pose.localPosition = math::Lerp(*pose.localPosition, *next.localPosition, w);
        if (pose.localRotation && next.localRotation)
          pose.localRotation = math::Slerp(*pose.localRotation, *next.localRotation, w);
      }
    }
    apply(track, pose);
  }
  if (!to) return;
  for (const TransformTrack& track : to->clip->tracks) {
    const bool shared = std::any_of(from->clip->tracks.begin(), from->clip->tracks.end(),
                                    [&](const TransformTrack& t) { return t.path == track.path; });
    // Paths that only the target animates have no partner to blend with and take its pose in full
    // from the first frame of the fade.
    if (!shared) apply(track, SampleTrack(track, normalised(target_, *to->clip)));
  }
}

void Animator::DeliverRootMotion() {
  // Whoever takes the animator-move hook decides where the displacement goes (an agent's
  // velocity, say); only without one does the animator move its object itself.
  bool hooked = false;
  GameObject& owner = gameObject();
  // Indexing and asking for the size each round lets a hook add components, which would invalidate
  // iterators.
  for (size_t i = 0; i < owner.components().size(); ++i) {
    Component* c = owner.components()[i].get();
    // A component that has not started or is disabled does not count as a hook, so the animator
    // then still moves the object itself.
    if (!(c->type().hooks & hooks::kAnimatorMove) || !c->started() || !c->isActiveAndEnabled())
      continue;
    hooked = true;
    LogScope at(&owner);
    c->OnAnimatorMove();
  }
  if (!hooked && applyRootMotion_ && deltaPosition_ != Vec3{0.0f})
    transform().SetPosition(transform().position() + deltaPosition_);
}

}  // namespace nw
