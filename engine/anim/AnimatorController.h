#pragma once
// The named states of an animator, loaded from content/animators/<Name>.json:
//
//   { "default": "Idle",
//     "states": [
//       { "name": "Idle", "length": 2, "loop": true },
//       { "name": "WakeUp", "length": 3.5, "next": "Idle",
//         "events": [ { "time": 1.0, "call": "WakeEnd" } ] },
//       { "name": "Walk", "clip": "GhostWalk" },          // a clip of content/animations/
//       { "name": "Run", "length": 0.8, "loop": true, "rootMotion": [0, 0, 3.2] } ] }
//
// A state plays its clip; when a clip that does not loop ends, the state chains to `next`, or
// holds its last frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace nw {

class AnimationSystem;

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // never null
  std::string next;                           // empty: hold the last frame
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = 0;  // -1 when there are no states

  int FindState(std::string_view stateName) const;  // -1 when there is none
};

// Reads a controller; clips named by states come from `clips`. Throws FieldError.
std::shared_ptr<AnimatorController> ParseAnimatorController(const Json& j, const std::string& name,
                                                            AnimationSystem& clips);

// Controller fields in scene files name a controller.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
  static void Load(const Json& j, std::shared_ptr<const AnimatorController>& v, LoadContext& ctx);
  static Json Dump(const std::shared_ptr<const AnimatorController>& v, const DumpContext&);
  static std::string TypeName() { return "animator name"; }
};

}  // namespace nw
