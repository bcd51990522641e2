/*
 * Copies one of five effect profiles into a shared settings record and fades that record's blur in
 * and out. SetProfileNumber() picks the profile, and the number it stores also decides whether
 * BlurOn() and BlurOff() do anything. Both replace the running fade with a new FadeToBlur()
 * routine, since two fades at once would write the same radius. Update() watches the level clock
 * and clears the blur when it restarts.
 */
#include "game/atmosphere/MobilePostProcessing.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"
#include "game/atmosphere/ToonStandardConfiguration.h"

namespace nw {
// A profile in scene data: its switches and values by name, those left out as they are.
template <>
struct FieldCodec<PostProcessSettings> {
  // The two tables drive both Load and Dump, so a new switch or value needs one entry here.
  // CopyVariables() names its members by hand and has to be extended separately.
  static constexpr std::pair<const char*, bool PostProcessSettings::*> kSwitches[] = {
      {"BloomEnabled", &PostProcessSettings::BloomEnabled},
      {"BlurEnabled", &PostProcessSettings::BlurEnabled},
      {"ChromaticAbberationEnabled", &PostProcessSettings::ChromaticAbberationEnabled},
      {"ColorGradingEnabled", &PostProcessSettings::ColorGradingEnabled},
      {"ToneMappingEnabled", &PostProcessSettings::ToneMappingEnabled},
      {"VignetteEnabled", &PostProcessSettings::VignetteEnabled}};
  static constexpr std::pair<const char*, float PostProcessSettings::*> kValues[] = {
      {"BlurRadius", &PostProcessSettings::BlurRadius}, {"VignettePower", &PostProcessSettings::VignettePower}};

  static void Load(const Json& j, PostProcessSettings& v, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected a post-processing profile");
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (const auto& [name, member] : kSwitches)
        if (key == name) FieldCodec<bool>::Load(value, v.*member, ctx), known = true;
      for (const auto& [name, member] : kValues)
        if (key == name) FieldCodec<float>::Load(value, v.*member, ctx), known = true;
      // A misspelt name throws instead of being ignored. Entries handled before the bad key have
      // already been written to v.
      if (!known) throw FieldError("unknown profile value '" + key + "'");
    }
  }
  static Json Dump(const PostProcessSettings& v, const DumpContext&) {
    Json out = Json::object();
    for (const auto& [name, member] : kSwitches) out[name] = v.*member;
    for (const auto& [name, member] : kValues) out[name] = v.*member;
    return out;
  }
  static std::string TypeName() { return "effect switches"; }
};
}  // namespace nw

NW_REGISTER_COMPONENT(MobilePostProcessing)

void MobilePostProcessing::Describe(nw::TypeBuilder<MobilePostProcessing>& t) {
  t.Summary(
      "The picture's effects by graphics level and story moment, on the settings object: each level has its "
      "profile of effect switches, copied into the shared record every camera's post-processing reads.");
  t.Field("_UseProfile", &MobilePostProcessing::useProfileName)
      .Field("_ProfileLowest", &MobilePostProcessing::profileLowest)
      .Field("_ProfileLow", &MobilePostProcessing::profileLow)
      .Field("_ProfileMedium", &MobilePostProcessing::profileMedium)
      .Field("_ProfileHigh", &MobilePostProcessing::profileHigh)
      .Field("_ProfileUltra", &MobilePostProcessing::profileUltra)
      .Op("SetProfileNumber", static_cast<void (MobilePostProcessing::*)(int)>(&MobilePostProcessing::SetProfileNumber))
      .Op("BlurOn", &MobilePostProcessing::BlurOn)
      .Op("BlurOff", &MobilePostProcessing::BlurOff)
      .Op("SetVignette", &MobilePostProcessing::SetVignette);
}

nw::PostProcessSettings& MobilePostProcessing::useProfile() {
  return nw::RenderWorld::Of(engine())->settings().postProcess(useProfileName);
}

void MobilePostProcessing::Awake() {
  // A function static is initialised once per process, so the first instance to wake loads the
  // configuration and later ones skip it. The shader globals below are refreshed at every Awake().
  static const bool loaded = (ToonStandardConfiguration::RuntimeLoad(), true);
  (void)loaded;
  if (nw::RenderWorld* world = nw::RenderWorld::Of(engine()))
    ToonStandardConfiguration::Instance()->RefreshShaderDefines(world->shaderGlobals());
}

void MobilePostProcessing::Update() {
  // The level's clock starts again with every scene load.
  const double since = engine().time().timeSinceLevelLoad;
  // The time since load falls only when a level has been loaded: 95 s on the last frame and 0.02 s
  // now means a new scene, so a blur left in the shared record is cleared.
  if (since < sinceLoad_) ResetBlur();
  sinceLoad_ = since;
}

void MobilePostProcessing::SetProfileNumber(int _num) {
  // Stored even when it has no profile, because the blur calls test this number: 7 copies nothing
  // yet allows the blur, while -1 blocks it.
  _activeProfile = _num;
  const nw::PostProcessSettings* profiles[] = {&profileLowest, &profileLow, &profileMedium, &profileHigh,
                                               &profileUltra};
  if (_num >= 0 && _num < 5) CopyVariables(*profiles[_num]);
}

// Copies the switches only. BlurRadius and VignettePower are left alone, as the fade and
// SetVignette() own them, so a profile's own values for these two don't reach the shared record.
void MobilePostProcessing::CopyVariables(const nw::PostProcessSettings& sourceProfile) {
  nw::PostProcessSettings& use = useProfile();
  use.BloomEnabled = sourceProfile.BloomEnabled;
  use.BlurEnabled = sourceProfile.BlurEnabled;
  use.ChromaticAbberationEnabled = sourceProfile.ChromaticAbberationEnabled;
  use.ColorGradingEnabled = sourceProfile.ColorGradingEnabled;
  use.ToneMappingEnabled = sourceProfile.ToneMappingEnabled;
  use.VignetteEnabled = sourceProfile.VignetteEnabled;
}

void MobilePostProcessing::BlurOn() {
  if (_activeProfile < 2) return;
  StopRoutine(blurFade_);
  blurFade_ = StartRoutine(FadeToBlur(kBlurRadius, kBlurInSeconds));
}

void MobilePostProcessing::BlurOff() {
  if (_activeProfile < 2) return;
  StopRoutine(blurFade_);
  blurFade_ = StartRoutine(FadeToBlur(0.0f, kBlurOutSeconds));
}

void MobilePostProcessing::SetVignette(float power) { useProfile().VignettePower = power; }

void MobilePostProcessing::ResetBlur() {
  // The fade has to stop first, or its next frame would write its own radius over the zero.
  StopRoutine(blurFade_);
  nw::PostProcessSettings& use = useProfile();
  use.BlurEnabled = false;
  use.BlurRadius = 0;
}

nw::Routine MobilePostProcessing::FadeToBlur(float bValue, double aTime) {
  if (bValue > 0) useProfile().BlurEnabled = true;
  // Starting from the current radius lets a fade that replaces another carry on from where that
  // one stood, without a jump.
  float radius = useProfile().BlurRadius;
  double t = 0;
  while (true) {
    // Each step closes part of what is left, so the fade eases out towards its target.
    radius += (bValue - radius) * static_cast<float>(std::min(t, 1.0));
    nw::PostProcessSettings& use = useProfile();
    use.BlurRadius = radius;
    // The eased radius only approaches its target, so a gap of 0.00001 counts as arrived and the
    // exact value is written. The switch goes off here and not at the start of a fade-out, which
    // would cut the blur at once.
    if (std::abs(radius - bValue) <= 0.00001f) {
      use.BlurRadius = bValue;
      if (bValue == 0) use.BlurEnabled = false;
      co_return;
    }
    co_await nw::NextFrame();
    // t is both the share of the fade time used and the part of the gap closed per frame. With
    // aTime 5 and frames of 0.5 s, a fade from 0 to 0.0035 reaches 0.00035 at t = 0.1 and 0.00098
    // at t = 0.2.
    t += engine().time().deltaTime / aTime;
    if (t >= 1) {
      co_await nw::NextFrame();
      co_return;
    }
  }
}
