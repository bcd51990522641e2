/*
 * Builds controllers from JSON and lets scene fields refer to them by name. The parser checks
 * everything before it returns, so a bad state, link or default throws FieldError and no half-read
 * controller gets out. Links between states stay names, which FindState turns into indexes when
 * playback follows them.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace nw {

// The result is a position in states, which playheads store, so reordering the list would change
// what they play.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& j, const std::string& name,
                                                            AnimationSystem& clips) {
  // The null default makes a missing list fail the same test as one of the wrong type.
  if (!j.is_object() || !j.value("states", Json()).is_array())
    throw FieldError("expected an object with a list of 'states'");
  auto controller = std::make_shared<AnimatorController>();
  controller->name = name;
  for (const Json& s : j["states"]) {
    if (!s.is_object() || !s.value("name", Json()).is_string())
      throw FieldError("every state needs a 'name'");
    AnimatorState state;
    state.name = s["name"].get<std::string>();
    // Only states read so far are in the list, so the second of two equal names is the one
    // refused.
    if (controller->FindState(state.name) >= 0)
      throw FieldError("state '" + state.name + "' is defined twice");
    // Errors from inside a state are thrown again with its name in front, as in "state 'Walk':
    // 'clip': expected the name of a clip".
    try {
      if (s.contains("clip")) {
        if (!s["clip"].is_string()) throw FieldError("'clip': expected the name of a clip");
        std::string error;
        state.clip = clips.Clip(s["clip"].get<std::string>(), &error);
        if (!state.clip) throw FieldError(error);
      } else {
        // Without 'clip' the state's own object describes the clip, which takes the state's name.
        state.clip = ParseAnimationClip(s, state.name);
      }
      if (s.contains("next")) {
        if (!s["next"].is_string()) throw FieldError("'next': expected a state name");
        state.next = s["next"].get<std::string>();
      }
    } catch (const FieldError& e) {
      throw FieldError("state '" + state.name + "': " + e.what());
    }
    controller->states.push_back(std::move(state));
  }
  // Links are checked once all states are known, so a state may chain to one listed after it.
  for (const AnimatorState& s : controller->states)
    if (!s.next.empty() && controller->FindState(s.next) < 0)
      throw FieldError("state '" + s.name + "': 'next' names no state: '" + s.next + "'");
  controller->defaultState = controller->states.empty() ? -1 : 0;
  if (j.contains("default")) {
    // A default that is not a string becomes -1 and is refused like an unknown name. Without the
    // key the first state is used.
    const int d = j["default"].is_string() ? controller->FindState(j["default"].get<std::string>()) : -1;
    if (d < 0) throw FieldError("'default' names no state");
    controller->defaultState = d;
  }
  return controller;
}

Json FieldCodec<std::shared_ptr<const AnimatorController>>::Dump(
    const std::shared_ptr<const AnimatorController>& v, const DumpContext&) {
  return v ? Json(v->name) : Json();
}

void FieldCodec<std::shared_ptr<const AnimatorController>>::Load(
    const Json& j, std::shared_ptr<const AnimatorController>& v, LoadContext& ctx) {
  // Cleared first, so a null value or a thrown error leaves the field empty rather than holding
  // its old controller.
  v.reset();
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected the name of an animator controller");
  auto* system = ctx.engine.Get<AnimationSystem>();
  if (!system) throw FieldError("animation is not available");
  std::string error;
  v = system->Controller(j.get<std::string>(), &error);
  if (!v) throw FieldError(error);
}

}  // namespace nw
