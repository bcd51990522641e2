#include "game/interaction/objDrawer.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/interaction/Interactable.h"
#include "engine/physics/PhysicsTypes.h"

NW_REGISTER_COMPONENT(objDrawer)

void objDrawer::Describe(nw::TypeBuilder<objDrawer>& t) {
  t.Summary("A drawer that slides open along its axis and closed again when used.");
  t.Field("_State", &objDrawer::state)
      .Field("_OpenDistance", &objDrawer::openDistance)
      .Field("speed", &objDrawer::speed)
      .Field("doorOpenSound", &objDrawer::doorOpenSound)
      .Field("doorOpenSound2", &objDrawer::doorOpenSound2)
      .Field("doorCloseSound", &objDrawer::doorCloseSound)
      .Field("doorCloseSound2", &objDrawer::doorCloseSound2)
      .Field("audSource", &objDrawer::audSource)
      .Field("_Moving", &objDrawer::moving)
      .Field("_OpenPosition", &objDrawer::openPosition)
      .Field("_ClosedPosition", &objDrawer::closedPosition)
      .Field("_DrawerModel", &objDrawer::drawerModel)
      .Op("Action", &objDrawer::Action)
      .Op("LockDrawer", &objDrawer::LockDrawer)
      .Op("UnlockDrawer", &objDrawer::UnlockDrawer);
}

void objDrawer::Awake() {
  if (transform().childCount() == 0) {
    nw::Log::Info("objDrawer on " + name() + " has no moving part");
    return;
  }
  drawerModel = &transform().GetChild(0)->gameObject();
  // A drawer without a sound source would fall silent on its first use; give it one, as doors do.
  if (!audSource) audSource = GetComponent<nw::AudioSource>();
  if (!audSource) {
    audSource = gameObject().AddComponent<nw::AudioSource>();
    if (audSource) audSource->SetPlayOnAwake(false);
  }

  nw::Transform& part = drawerModel->transform();
  const nw::Vec3 f = part.forward();
  if (std::fabs(f.z) < std::fabs(f.x)) {
    openPosition = part.right() * openDistance;
    if (f.x < 0) openPosition = -openPosition;
  } else {
    openPosition = f * openDistance;
    if (f.z > 0) openPosition = -openPosition;
  }
  closedPosition = nw::Vec3(0.0f);
  part.SetLocalPosition(state ? openPosition : closedPosition);
}

void objDrawer::Action() {
  if (moving || !drawerModel) return;
  StopRoutine(moveRoutine);
  if (state) {
    moveRoutine = StartRoutine(MoveDrawer(closedPosition));
    state = false;
    PlayCloseAudio();
  } else {
    moveRoutine = StartRoutine(MoveDrawer(openPosition));
    state = true;
    PlayOpenAudio();
  }
}

nw::Routine objDrawer::MoveDrawer(nw::Vec3 nextPosition) {
  moving = true;
  for (;;) {
    if (!drawerModel) break;
    nw::Transform& part = drawerModel->transform();
    if (glm::distance(part.localPosition(), nextPosition) <= 0.01f) break;
    const float t = static_cast<float>(engine().time().deltaTime) * speed;
    part.SetLocalPosition(nw::math::Lerp(part.localPosition(), nextPosition, t));
    co_await nw::NextFrame();
  }
  moving = false;
  co_await nw::NextFrame();
}

void objDrawer::BumpedInto(const nw::GameObject& other) {
  if (!other.CompareTag("Playr") || !moving) return;
  // The drawer stays where it hit the player; the next use heads for the other end.
  StopRoutine(moveRoutine);
  moving = false;
}

void objDrawer::OnCollisionEnter(const nw::Collision& collision) {
  nw::Log::Info("Collision");
  if (collision.gameObject) BumpedInto(*collision.gameObject);
}

// The player's capsule is kinematic and raises no collision against a kinematic drawer; a trigger
// volume on the moving part reports the bump instead.
void objDrawer::OnTriggerEnter(nw::Collider& other) { BumpedInto(other.gameObject()); }

void objDrawer::PlayOpenAudio() {
  const auto& clip = engine().random().Range(0, 1) == 0 ? doorOpenSound : doorOpenSound2;
  if (clip && audSource) audSource->PlayOneShot(clip);
}

void objDrawer::PlayCloseAudio() {
  const auto& clip = engine().random().Range(0, 1) == 0 ? doorCloseSound : doorCloseSound2;
  if (clip && audSource) audSource->PlayOneShot(clip);
}

void objDrawer::SetInteractableLocked(bool locked) {
  if (auto* lock = GetComponent<Interactable>()) lock->SetLocked(locked);
}

void objDrawer::LockDrawer() { SetInteractableLocked(true); }
void objDrawer::UnlockDrawer() { SetInteractableLocked(false); }
