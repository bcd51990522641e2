#pragma once
// An engine facility with a place in the frame (physics, animation, navigation, audio, input,
// rendering). The engine calls these in the frame order; each facility overrides what it needs.
#include <string>

namespace nw {

class Engine;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void BeginFrame() {}                     // after time advanced: input
  virtual void FixedStep(double /*dt*/) {}         // after the fixed updates: physics, contacts
  virtual void AnimationStep(double /*dt*/) {}     // after routines resumed
  virtual void NavigationStep(double /*dt*/) {}    // after animation
  virtual void RenderStep() {}                     // after late updates: audio, UI, drawing
  virtual void EndFrame() {}                       // after destruction and scene switches
  virtual void OnSceneLoaded(const std::string& /*name*/) {}
  // The game froze (the window lost the player) or goes on; see Engine::SendApplicationPause.
  virtual void ApplicationPause(bool /*paused*/) {}
  // Whether BeginFrame still runs while the game is frozen: input, which is how it thaws.
  virtual bool runsWhilePaused() const { return false; }
};

}  // namespace nw
