#pragma once
// Routes the pointer to the interface: at the start of each frame (after the devices were read,
// before any update) the mouse's left button and every touch are turned into presses, holds and
// releases on the widgets under them. A window backend or a test may also push pointer events
// directly.
//
// Only widgets that answer the pointer (buttons, sliders, touch controls) are hit: plain pictures
// such as the damage overlays never swallow a touch. The topmost widget is the one on the canvas
// with the highest sorting order, and on one canvas the one latest in the hierarchy (drawn last).
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PointerHandler.h"

namespace nw {

class Engine;
class Component;

class UiSystem : public Subsystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  static UiSystem* Of(Engine& engine);

  void BeginFrame() override;

  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  // Tells every held widget where its pointer is; BeginFrame does this once a frame.
  void SendHeld();

  // The topmost widget answering the pointer at `position` on a screen overlay canvas.
  Component* Raycast(Vec2 position) const;
  bool IsPointerOverWidget(Vec2 position) const { return Raycast(position) != nullptr; }

  // Let the mouse drive the pointer (on by default; the touch build turns it off).
  bool mouseIsPointer = true;

 private:
  struct Held {
    Ref<Component> widget;
    PointerHandler* handler;
    PointerEvent event;
  };
  Engine& engine_;
  std::map<int, Held> held_;
  bool mouseDown_ = false;
};

}  // namespace nw
