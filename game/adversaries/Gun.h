#pragma once
// The player's gun: eight rounds in the magazine and the rest in reserve, the counter on screen
// ("8/16"), a muzzle flash and one of three shot sounds per shot, a short cooldown, and the noise
// of a shot that wakes the enemies within 18 m. It sits in the player's hierarchy, hidden until
// drawn (Activate). Every renderer of its model shows and hides with it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/interaction/AmmoCount.h"
#include "game/interaction/Firearm.h"

namespace nw {
class AudioSource;
class Renderer;
class Text;
struct AudioClip;
}  // namespace nw
class ShotTarget;

class Gun : public nw::Component, public Firearm, public AmmoCount {
  NW_COMPONENT(Gun)
 public:
  static constexpr int kMagazine = 8;
  static constexpr float kAlarmRadius = 18.0f;
  static constexpr double kFlashTime = 0.16;
  static constexpr double kAfterFlash = 0.05;

  static void Describe(nw::TypeBuilder<Gun>& t);
  void Start() override;

  bool Shoot(ShotTarget* aimed) override;
  bool IsDrawn() const override { return active_; }
  int GetAmmo() const override { return ammo + ammoBackup; }
  void AddAmmo(int amount) override;
  void SetAmmo(int amount);
  void Activate();
  void Deactivate();

  int magazine() const { return ammo; }
  int reserve() const { return ammoBackup; }
  bool coolingDown() const { return cooldown_; }
  int lastShotSound() const { return lastSound_; }

  std::shared_ptr<const nw::AudioClip> shoot1, shoot2, shoot3;
  std::shared_ptr<const nw::AudioClip> empty;
  std::shared_ptr<const nw::AudioClip> reload;
  // Shown for the flash of each shot: a short-lived light and a sprite under the barrel.
  nw::Ref<nw::GameObject> muzzleFlash;
  nw::Ref<nw::Text> ammoText;

 private:
  void UpdateAmmo();
  void FindRenderers();
  void UpdateAmmoText();
  void AlarmEnemiesNearby(const ShotTarget* shot);
  void PlayOneShot(const std::shared_ptr<const nw::AudioClip>& clip);
  nw::Routine ShotRoutine();

  // Scene values too (a level may hand the player a loaded gun).
  int ammo = 0;
  int ammoBackup = 0;
  bool cooldown_ = false;
  bool active_ = false;
  int lastSound_ = 0;
  std::vector<nw::Ref<nw::Renderer>> renderers_;
  nw::Ref<nw::AudioSource> audSource_;
  std::vector<nw::Ref<ShotTarget>> enemies_;
};
