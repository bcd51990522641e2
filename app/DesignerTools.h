#pragma once
// The level designer's keys in the window: F5 reloads the scene and its prefabs (also on its own
// when a file under the content folder changes and watching is on), F1 opens the inspector and
// lets the pointer go. A refused reload shows its message on the overlay for a while.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/InspectorPanel.h"

namespace nw {

class ContentWatch;
class Engine;
class GameWindow;

class DesignerTools {
 public:
  // `watch`: reload when a file under the engine's content folder changes (--watch).
  DesignerTools(Engine& engine, GameWindow& window, bool watch);
  ~DesignerTools();
  DesignerTools(const DesignerTools&) = delete;
  DesignerTools& operator=(const DesignerTools&) = delete;

  void OnKey(SDL_Scancode key);
  // True when the inspector takes the event from the game.
  bool TakesEvent(const SDL_Event& e);
  // Between frames: the watch's look, once a second.
  void BeforeFrame(double realSeconds);
  bool panelOpen() const { return panelOpen_; }
  // Lines for the overlay: a refused reload's message, for a few seconds.
  std::vector<std::string> Notices(double realSeconds) const;
  // After the game's frame is drawn, before the swap.
  void Draw();

 private:
  void Reload();

  Engine& engine_;
  std::unique_ptr<ContentWatch> watch_;
  InspectorPanel panel_;
  bool panelOpen_ = false;
  bool imguiReady_ = false;
  double now_ = 0;
  std::string reloadMessage_;
  bool reloadRefused_ = false;
  double reloadAt_ = -1e9;
};

}  // namespace nw
