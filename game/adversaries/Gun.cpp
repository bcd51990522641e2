/*
 * Keeps the ammunition, fires the shots and shows or hides the gun's model. Each change of the
 * rounds ends in UpdateAmmo, which refills an empty magazine from the reserve and rewrites the
 * counter. Shoot spends a round, alarms the enemies gathered in Start and starts ShotRoutine,
 * whose cooldown flag holds back the next shot until the flash is over.
 */
#include "game/adversaries/Gun.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/flow/Settings.h"
#include "game/interaction/ShotTarget.h"

NW_REGISTER_COMPONENT(Gun)

void Gun::Describe(nw::TypeBuilder<Gun>& t) {
  t.Summary(
      "The player's gun: eight rounds a magazine and a reserve, the on-screen counter, muzzle flash and shot "
      "sounds; a shot wakes the enemies within 18 m.");
  t.Field("_Ammo", &Gun::ammo)
      .Field("_AmmoBackup", &Gun::ammoBackup)
      .Field("_Shoot_1", &Gun::shoot1)
      .Field("_Shoot_2", &Gun::shoot2)
      .Field("_Shoot_3", &Gun::shoot3)
      .Field("_Empty", &Gun::empty)
      .Field("_Reload", &Gun::reload)
      .Field("_MuzzleFlash", &Gun::muzzleFlash)
      .Field("_AmmoText", &Gun::ammoText)
      .Field("_GunCooldown", &Gun::cooldown_)
      .Field("_Active", &Gun::active_)
      .Field("_SunSndRNG", &Gun::lastSound_)
      .Op("AddAmmo", &Gun::AddAmmo)
      .Op("SetAmmo", &Gun::SetAmmo)
      .Op("GetAmmo", &Gun::GetAmmo)
      .Op("Activate", &Gun::Activate)
      .Op("Deactivate", &Gun::Deactivate);
}

void Gun::Start() {
  // A level without enemies has no "Objects" object: the alarm then wakes no one.
  if (nw::GameObject* objects = scene().FindWithTag("Objects"))
    for (nw::Component* c : objects->GetComponentsInChildren<nw::Component>(true))
      if (auto* enemy = dynamic_cast<ShotTarget*>(c)) enemies_.emplace_back(enemy);
  // Must come before the Activate or Deactivate below, which walk this list to show or hide the
  // model.
  FindRenderers();
  audSource_ = GetComponent<nw::AudioSource>();
  // The rounds the player carried out of the last level.
  if (nw::GameObject* s = scene().FindWithTag("Settings"))
    if (auto* settings = s->GetComponent<Settings>(); settings && settings->ammunition > 0) {
      // Emptied so that UpdateAmmo below loads from the carried rounds: 20 carried become 8 in the
      // magazine and 12 in reserve, replacing the scene's own values.
      ammo = 0;
      ammoBackup = settings->ammunition;
    }
  UpdateAmmo();
  if (active_)
    Activate();
  else
    Deactivate();
}

void Gun::UpdateAmmo() {
  // Only an empty magazine is refilled, and the total stays the same: 0/5 becomes 5/0 and 0/16
  // becomes 8/8. Firing the last round therefore reloads at once.
  if (ammo <= 0 && ammoBackup > 0) {
    const int moved = ammoBackup <= kMagazine ? ammoBackup : kMagazine;
    ammo = moved;
    ammoBackup -= moved;
  }
  UpdateAmmoText();
}

void Gun::UpdateAmmoText() {
  if (ammoText) ammoText->SetText(std::to_string(ammo) + "/" + std::to_string(ammoBackup));
}

bool Gun::Shoot(ShotTarget* aimed) {
  if (cooldown_) return false;
  if (ammo > 0) {
    --ammo;
  } else if (ammoBackup > 0) {
    --ammoBackup;
  } else {
    // With both counts used up there is only the click: no cooldown starts and no enemy is
    // alarmed.
    PlayOneShot(empty);
    return false;
  }
  UpdateAmmo();
  AlarmEnemiesNearby(aimed);
  StartRoutine(ShotRoutine());
  return true;
}

void Gun::AlarmEnemiesNearby(const ShotTarget* shot) {
  const nw::Vec3 here = transform().position();
  for (const nw::Ref<ShotTarget>& enemy : enemies_) {
    ShotTarget* e = enemy.get();
    // Skips the enemy aimed at and any that no longer exists; with a null `shot` every living
    // enemy is considered.
    if (!e || e == shot) continue;
    auto* component = dynamic_cast<nw::Component*>(e);
    if (component && glm::distance(component->transform().position(), here) <= kAlarmRadius)
      e->AttackPlayer();
  }
}

// No sound twice in a row; the first shot is never the first sound.
nw::Routine Gun::ShotRoutine() {
  // Set before the first wait, so Shoot refuses further shots for 0.16 + 0.05 = 0.21 seconds.
  cooldown_ = true;
  int sound = lastSound_;
  while (sound == lastSound_) sound = engine().random().Range(0, 2);
  lastSound_ = sound;
  PlayOneShot(sound == 0 ? shoot1 : sound == 1 ? shoot2 : shoot3);
  if (muzzleFlash) muzzleFlash->SetActive(true);
  co_await nw::Wait(kFlashTime);
  if (muzzleFlash) muzzleFlash->SetActive(false);
  co_await nw::Wait(kAfterFlash);
  cooldown_ = false;
}

void Gun::AddAmmo(int amount) {
  PlayOneShot(reload);
  // Goes to the reserve, so a part-used magazine stays as it is: 3/0 plus 10 gives 3/10.
  ammoBackup += amount;
  UpdateAmmo();
}

void Gun::SetAmmo(int amount) {
  ammo = 0;
  ammoBackup = amount;
  UpdateAmmo();
}

// The model's parts, not the flash: the flash shows only while a shot is under way.
void Gun::FindRenderers() {
  renderers_.clear();
  for (nw::Renderer* r : gameObject().GetComponentsInChildren<nw::Renderer>(true))
    if (!muzzleFlash || !r->transform().IsChildOf(muzzleFlash->transform())) renderers_.emplace_back(r);
}

void Gun::Activate() {
  active_ = true;
  // The list is still empty if the gun is drawn before Start has run.
  if (renderers_.empty()) FindRenderers();
  for (const nw::Ref<nw::Renderer>& r : renderers_)
    if (r) r->SetEnabled(true);
  if (ammoText) ammoText->SetEnabled(true);
}

void Gun::Deactivate() {
  active_ = false;
  for (const nw::Ref<nw::Renderer>& r : renderers_)
    if (r) r->SetEnabled(false);
  if (ammoText) ammoText->SetEnabled(false);
  // A shot may be under way: its flash goes out with the gun instead of lasting its full 0.16
  // seconds.
  if (muzzleFlash) muzzleFlash->SetActive(false);
}

void Gun::PlayOneShot(const std::shared_ptr<const nw::AudioClip>& clip) {
  if (audSource_ && clip) audSource_->PlayOneShot(clip);
}
