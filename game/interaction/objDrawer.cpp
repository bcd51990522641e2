/*
 * Slides a drawer's moving part between a closed and an open local position. Awake takes the first
 * child as that part and works out both ends; Action then flips `state` and starts MoveDrawer,
 * which eases the part along frame by frame. The `moving` flag ties them together: it makes Action
 * ignore further use until the slide has finished or a bump into the player has cut it short.
 */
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
      .Means("true: open (at start the moving part is put there)")
      .Field("_OpenDistance", &objDrawer::openDistance)
      .Means("metres the drawer slides out along its forward (the moving part is the object's first child)").Range(0, 10)
      .Field("speed", &objDrawer::speed)
      .Means("how fast it slides: the share of the way left covered per second").Range(0.01, 1000)
      .Field("doorOpenSound", &objDrawer::doorOpenSound)
      .Means("one of the two opening sounds, picked at random")
      .Field("doorOpenSound2", &objDrawer::doorOpenSound2)
      .Means("the other opening sound")
      .Field("doorCloseSound", &objDrawer::doorCloseSound)
      .Means("one of the two closing sounds, picked at random")
      .Field("doorCloseSound2", &objDrawer::doorCloseSound2)
      .Means("the other closing sound")
      .Field("audSource", &objDrawer::audSource)
      .Means("the source on the drawer object the sounds play on")
      .Field("_Moving", &objDrawer::moving)
      .Means("true while it slides")
      .Field("_OpenPosition", &objDrawer::openPosition)
      .Means("the moving part's local position when open; worked out at start")
      .Field("_ClosedPosition", &objDrawer::closedPosition)
      .Means("the moving part's local position when closed (zero)")
      .Field("_DrawerModel", &objDrawer::drawerModel)
      .Means("the moving part: the object's first child, taken at start")
      .Op("Action", &objDrawer::Action)
      .Means("opens or closes, unless it is sliding")
      .Op("LockDrawer", &objDrawer::LockDrawer)
      .Means("locks the Interactable on the same object")
      .Op("UnlockDrawer", &objDrawer::UnlockDrawer)
      .Means("unlocks the Interactable on the same object");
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
  // The larger horizontal component of the part's forward picks the slide axis, a tie going to the
  // forward branch. With openDistance 0.6 and a forward of (0, 0, 1), that branch gives (0, 0,
  // 0.6) and the sign test turns it into (0, 0, -0.6); a forward of (0, 0, -1) gives the same end
  // without the flip.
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
  // Without a child Awake leaves drawerModel empty, so such a drawer ignores use.
  if (moving || !drawerModel) return;
  StopRoutine(moveRoutine);
  if (state) {
    moveRoutine = StartRoutine(MoveDrawer(closedPosition));
    // `state` names the end being headed for, not where the part is, so it changes as the slide
    // starts.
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
    // Counts as arrived within 0.01 of the end, since an ease that covers a share of the remaining
    // way creeps ever more slowly.
    if (glm::distance(part.localPosition(), nextPosition) <= 0.01f) break;
    // At 60 frames a second and speed 7, t is about 0.117: with 0.6 to go the first step covers
    // 0.07, the next 0.062, and the slide ends after some 33 frames.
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
  // A stopped routine never gets to its own clearing of `moving`; left set, the flag would make
  // Action refuse every later use.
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
  // If the clip picked is unset the drawer opens silently; the other one is not tried instead.
  const auto& clip = engine().random().Range(0, 1) == 0 ? doorOpenSound : doorOpenSound2;
  if (clip && audSource) audSource->PlayOneShot(clip);
}

void objDrawer::PlayCloseAudio() {
  const auto& clip = engine().random().Range(0, 1) == 0 ? doorCloseSound : doorCloseSound2;
  if (clip && audSource) audSource->PlayOneShot(clip);
}

void objDrawer::SetInteractableLocked(bool locked) {
  // Only the Interactable learns of the lock. Action does not look at it, so code that calls
  // Action directly still moves a locked drawer.
  if (auto* lock = GetComponent<Interactable>()) lock->SetLocked(locked);
}

void objDrawer::LockDrawer() { SetInteractableLocked(true); }
void objDrawer::UnlockDrawer() { SetInteractableLocked(false); }
