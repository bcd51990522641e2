#pragma once
// The picture's effects by graphics level and story moment, on the settings object: each level
// has its profile of effect switches, copied into the shared record every camera's
// post-processing reads. Being hurt or dying fades a blur in (from medium graphics up) and
// respawning fades it out; watching an object narrows the vignette. A scene that loads starts
// unblurred, so a death's blur never follows the player into the menu. It also hands the toon
// lighting's configuration to the shaders.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/ScreenEffects.h"

class MobilePostProcessing : public nw::Component, public ScreenEffects {
  NW_COMPONENT(MobilePostProcessing)
 public:
  static void Describe(nw::TypeBuilder<MobilePostProcessing>& t);

  // Publishes the toon lighting's globals for the shaders, from the configuration in use.
  void Awake() override;
  void Update() override;

  void SetProfileNumber(GraphicsLevel level) override { SetProfileNumber(static_cast<int>(level)); }
  void SetProfileNumber(int _num);  // numbers without a profile copy nothing
  void CopyVariables(const nw::PostProcessSettings& sourceProfile);
  void BlurOn() override;
  void BlurOff() override;
  void SetVignette(float power) override;

  // The blur radius a story moment fades to, and how long the fades take.
  static constexpr float kBlurRadius = 0.0035f;
  static constexpr double kBlurInSeconds = 5, kBlurOutSeconds = 8;

  std::string useProfileName = "Default";  // the shared record the cameras read
  nw::PostProcessSettings profileLowest, profileLow, profileMedium, profileHigh, profileUltra;

  int activeProfile() const { return _activeProfile; }
  // The record in use, made on first use.
  nw::PostProcessSettings& useProfile();

 private:
  nw::Routine FadeToBlur(float bValue, double aTime);
  void ResetBlur();
  int _activeProfile = 0;
  nw::RoutineHandle blurFade_;
  double sinceLoad_ = 0;
};
