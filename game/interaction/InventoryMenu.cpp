/*
 * Keeps the tray at a fixed height below the camera and shows it while the player looks down with
 * nothing in focus. LateUpdate moves it, tests the view angles and starts the fades, for the tray
 * and for the items of the Inventory together. While the view is up the tray turns with the
 * camera; a look down freezes its yaw and sets a window of yaw around it, outside which the tray
 * closes.
 */
#include "game/interaction/InventoryMenu.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/interaction/Interactions.h"
#include "game/interaction/Inventory.h"

NW_REGISTER_COMPONENT(InventoryMenu)

namespace {
constexpr float kWindowHalfWidth = 30;  // degrees of yaw either side of where the look-down began
}

void InventoryMenu::Describe(nw::TypeBuilder<InventoryMenu>& t) {
  t.Summary("The tray that hangs below the player's head and turns with the view.");
  t.Field("_Camera", &InventoryMenu::camera)
      .Field("_renderer", &InventoryMenu::renderer)
      .Field("_fadeIN", &InventoryMenu::fadeIn)
      .Field("_Inventory", &InventoryMenu::inventory)
      .Field("_isFading", &InventoryMenu::isFading)
      .Field("_InvEulMaxY", &InventoryMenu::invEulMaxY)
      .Field("_InvEulMinY", &InventoryMenu::invEulMinY)
      .Field("_calcInvEulY", &InventoryMenu::calcInvEulY)
      .Field("_YHeadDistance", &InventoryMenu::yHeadDistance)
      .Field("_active", &InventoryMenu::active)
      .Op("UpdateYPosition", &InventoryMenu::UpdateYPosition)
      .Op("FadeIn", &InventoryMenu::FadeIn)
      .Op("FadeOut", &InventoryMenu::FadeOut)
      .Op("SetAlpha", &InventoryMenu::SetAlpha)
      .Op("Enable", &InventoryMenu::Enable)
      .Op("Disable", &InventoryMenu::Disable)
      .Op("CalcEulBounds", &InventoryMenu::CalcEulBounds);
}

nw::Transform* InventoryMenu::Camera() {
  if (!camera)
    if (nw::Camera* cam = nw::Camera::main(engine())) camera = &cam->gameObject();
  return camera ? &camera->transform() : nullptr;
}

void InventoryMenu::Start() {
  // The drop below the head comes from the placement in the scene: a camera at 1.6 and a tray at
  // 0.9 give 0.7.
  if (nw::Transform* cam = Camera()) yHeadDistance = cam->position().y - transform().position().y;
  if (!renderer)
    if (nw::Transform* ui = transform().Find("UI")) renderer = ui->gameObject().GetComponent<nw::Renderer>();
  if (!inventory) inventory = GetComponentInChildren<Inventory>(true);
  if (!interactions)
    if (nw::Transform* parent = transform().parent())
      interactions = parent->gameObject().GetComponentInChildren<Interactions>(true);
  SetAlpha(0);
}

bool InventoryMenu::ObjectInFocus() {
  return interactions && interactions->IsObjectInFocus();
}

void InventoryMenu::LateUpdate() {
  nw::Transform* cam = Camera();
  if (!cam) return;
  transform().SetPosition(cam->position() - nw::Vec3(0, yHeadDistance, 0));

  const nw::Vec3 e = cam->eulerAngles();
  const bool lookingDown = e.x > 26 && e.x < 43;
  // The window is compared as the angles are reported, without wrapping round 0/360.
  const bool inWindow = e.y > invEulMinY && e.y < invEulMaxY;
  // Looking up releases the window, so the next look down sets a new one around the yaw the tray
  // has then.
  if (!lookingDown) calcInvEulY = false;

  if (fadeIn) {
    // An open tray closes as soon as one condition fails, including a pitch of 43 degrees or more.
    // Whether items remain is not asked here.
    if (!(lookingDown && inWindow && active && !ObjectInFocus())) {
      FadeOut();
      if (inventory) inventory->FadeOutItems();
    }
    return;
  }
  // Done once per look down. inWindow was worked out above from the old bounds, so the new ones
  // count from the next frame.
  if (lookingDown && active && !calcInvEulY) {
    CalcEulBounds(transform().eulerAngles().y);
    calcInvEulY = true;
  }
  if (lookingDown && inWindow && active && !ObjectInFocus() && inventory && inventory->HasAnyItems()) {
    FadeIn();
    inventory->FadeInItems();
  }
  // The yaw holds still during a fade, so the tray does not swing round while it is disappearing.
  if (!isFading && !calcInvEulY) UpdateYPosition();
}

void InventoryMenu::UpdateYPosition() {
  if (nw::Transform* cam = Camera())
    transform().SetRotation(nw::math::Euler(0, cam->eulerAngles().y, 0));
}

// A tray yaw of 100 gives a window from 70 to 130 degrees.
void InventoryMenu::CalcEulBounds(float eulBoundY) {
  invEulMaxY = eulBoundY + kWindowHalfWidth;
  invEulMinY = eulBoundY - kWindowHalfWidth;
}

void InventoryMenu::FadeIn() {
  fadeIn = true;
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(Fade(1));
}

void InventoryMenu::FadeOut() {
  fadeIn = false;
  // The running fade must stop first, or two routines would pull the same alpha towards different
  // targets.
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(Fade(0));
}

nw::Routine InventoryMenu::Fade(float target) {
  isFading = true;
  double t = 0;
  for (;;) {
    if (!renderer || !renderer->material()) break;
    auto material = renderer->material();
    nw::Color c = material->GetColor("_Color");
    // The blend starts from the alpha just read, not from the first one, so the change speeds up.
    // With t at 0.1, 0.2 and 0.3, alpha goes from 0 to 0.1, 0.28 and about 0.5.
    c.a = nw::math::Lerp(c.a, target, static_cast<float>(t));
    material->SetColor("_Color", c);
    if (std::fabs(c.a - target) <= 0.01f) break;
    co_await nw::NextFrame();
    t += engine().time().deltaTime / 0.5;
    if (t >= 1) break;
  }
  isFading = false;
}

void InventoryMenu::SetAlpha(float aValue) {
  if (!renderer || !renderer->material()) return;
  auto material = renderer->material();
  nw::Color c = material->GetColor("_Color");
  c.a = aValue;
  material->SetColor("_Color", c);
}

void InventoryMenu::Enable() { active = true; }
// An open tray fades out at the next LateUpdate, since active is among its conditions.
void InventoryMenu::Disable() { active = false; }
