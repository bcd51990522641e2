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
  t.Field("_Camera", &InventoryMenu::camera)
      .Field("_renderer", &InventoryMenu::_renderer)
      .Field("_fadeIN", &InventoryMenu::_fadeIN)
      .Field("_Inventory", &InventoryMenu::inventory)
      .Field("_isFading", &InventoryMenu::_isFading)
      .Field("_InvEulMaxY", &InventoryMenu::invEulMaxY)
      .Field("_InvEulMinY", &InventoryMenu::invEulMinY)
      .Field("_calcInvEulY", &InventoryMenu::_calcInvEulY)
      .Field("_YHeadDistance", &InventoryMenu::yHeadDistance)
      .Field("_active", &InventoryMenu::_active)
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
  if (nw::Transform* cam = Camera()) yHeadDistance = cam->position().y - transform().position().y;
  if (!_renderer)
    if (nw::Transform* ui = transform().Find("UI")) _renderer = ui->gameObject().GetComponent<nw::Renderer>();
  if (!inventory) inventory = GetComponentInChildren<Inventory>(true);
  if (!_interactions)
    if (nw::Transform* parent = transform().parent())
      _interactions = parent->gameObject().GetComponentInChildren<Interactions>(true);
  SetAlpha(0);
}

bool InventoryMenu::ObjectInFocus() {
  return _interactions && _interactions->IsObjectInFocus();
}

void InventoryMenu::LateUpdate() {
  nw::Transform* cam = Camera();
  if (!cam) return;
  transform().SetPosition(cam->position() - nw::Vec3(0, yHeadDistance, 0));

  const nw::Vec3 e = cam->eulerAngles();
  const bool lookingDown = e.x > 26 && e.x < 43;
  // The window is compared as the angles are reported, without wrapping round 0/360.
  const bool inWindow = e.y > invEulMinY && e.y < invEulMaxY;
  if (!lookingDown) _calcInvEulY = false;

  if (_fadeIN) {
    if (!(lookingDown && inWindow && _active && !ObjectInFocus())) {
      FadeOut();
      if (inventory) inventory->FadeOutItems();
    }
    return;
  }
  if (lookingDown && _active && !_calcInvEulY) {
    CalcEulBounds(transform().eulerAngles().y);
    _calcInvEulY = true;
  }
  if (lookingDown && inWindow && _active && !ObjectInFocus() && inventory && inventory->HasAnyItems()) {
    FadeIn();
    inventory->FadeInItems();
  }
  if (!_isFading && !_calcInvEulY) UpdateYPosition();
}

void InventoryMenu::UpdateYPosition() {
  if (nw::Transform* cam = Camera())
    transform().SetRotation(nw::math::Euler(0, cam->eulerAngles().y, 0));
}

void InventoryMenu::CalcEulBounds(float _eulBoundY) {
  invEulMaxY = _eulBoundY + kWindowHalfWidth;
  invEulMinY = _eulBoundY - kWindowHalfWidth;
}

void InventoryMenu::FadeIn() {
  _fadeIN = true;
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(Fade(1));
}

void InventoryMenu::FadeOut() {
  _fadeIN = false;
  StopRoutine(fadeRoutine);
  fadeRoutine = StartRoutine(Fade(0));
}

nw::Routine InventoryMenu::Fade(float target) {
  _isFading = true;
  double t = 0;
  for (;;) {
    if (!_renderer || !_renderer->material()) break;
    auto material = _renderer->material();
    nw::Color c = material->GetColor("_Color");
    c.a = nw::math::Lerp(c.a, target, static_cast<float>(t));
    material->SetColor("_Color", c);
    if (std::fabs(c.a - target) <= 0.01f) break;
    co_await nw::NextFrame();
    t += engine().time().deltaTime / 0.5;
    if (t >= 1) break;
  }
  _isFading = false;
}

void InventoryMenu::SetAlpha(float aValue) {
  if (!_renderer || !_renderer->material()) return;
  auto material = _renderer->material();
  nw::Color c = material->GetColor("_Color");
  c.a = aValue;
  material->SetColor("_Color", c);
}

void InventoryMenu::Enable() { _active = true; }
void InventoryMenu::Disable() { _active = false; }
