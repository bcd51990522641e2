/*
 * Each frame Update casts a ray forward from its own transform, hands the button it meets, or
 * null, to Focus, and then counts the dwell time. Focus does its work only when the target
 * changes: it puts the old text's colour back, restarts the count and lights the new text. Start
 * has to read the ring's size first, because Update scales from that stored value.
 */
#include "game/ui/GazePointer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/TextMesh.h"
#include "game/interaction/objSpriteBtn.h"

NW_REGISTER_COMPONENT(GazePointer)

void GazePointer::Describe(nw::TypeBuilder<GazePointer>& t) {
  t.Summary(
      "Presses world buttons by looking at them (the headset's main menu): on the camera, after `dwellTime` s of gaze the button's call list runs.");
  t.Field("dwellTime", &GazePointer::dwellTime)
      .Field("reach", &GazePointer::reach)
      .Field("focusColor", &GazePointer::focusColor)
      .Field("ring", &GazePointer::ring);
}

void GazePointer::Start() {
  if (nw::TextMesh* r = ring.get()) ringSize_ = r->characterSize;
}

void GazePointer::Focus(objSpriteBtn* button) {
  // Update calls this every frame; without the early return the count would restart each time and
  // could not build up to dwellTime.
  if (focused_.get() == button) return;
  // focusedOriginal_ holds one colour only, so the old text gets it back before the new text's
  // colour overwrites it.
  if (objSpriteBtn* old = focused_.get())
    if (auto* text = old->GetComponent<nw::TextMesh>()) text->color = focusedOriginal_;
  focused_ = button;
  rested_ = 0;
  pressed_ = false;
  if (button)
    if (auto* text = button->GetComponent<nw::TextMesh>()) {
      focusedOriginal_ = text->color;
      // Takes only red, green and blue from focusColor; the text keeps its own alpha.
      text->color = nw::Color(nw::Vec3(focusColor), text->color.a);
    }
}

void GazePointer::Update() {
  auto* physics = nw::PhysicsWorld::Of(engine());
  objSpriteBtn* hitButton = nullptr;
  nw::RaycastHit hit;
  const nw::Transform& eye = transform();
  if (physics && physics->Raycast(eye.position(), eye.forward(), hit, reach, nw::layers::GetMask({"Tool"})) && hit.gameObject)
    hitButton = hit.gameObject ? hit.gameObject->GetComponent<objSpriteBtn>() : nullptr;
  // An inactive button counts as no hit, so Focus lets go of it.
  if (hitButton && !hitButton->gameObject().activeInHierarchy()) hitButton = nullptr;
  Focus(hitButton);

  // Real time: the menu may hold the game still while it is worked.
  if (focused_ && !pressed_) rested_ += static_cast<float>(engine().time().unscaledDeltaTime);
  // With dwellTime 1.3, a rest of 0.65 s gives progress 0.5 and a ring 1.75 times its size; the
  // full dwell would give 2.5 times, and a press drops it back to 1.
  if (nw::TextMesh* r = ring.get()) r->characterSize = ringSize_ * (1 + 1.5f * (pressed_ ? 0 : progress()));
  if (focused_ && !pressed_ && rested_ >= dwellTime) {
    pressed_ = true;
    objSpriteBtn* button = focused_.get();
    button->Action();
  }
}
