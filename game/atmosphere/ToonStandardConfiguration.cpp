/*
 * Instance picks the configuration on first use, and OnEnable lets a real asset take the place of
 * none or of a default. The asset that takes over publishes itself through RefreshShaderDefines,
 * which bakes the gradient with ApplyToonGradient the first time and afterwards only sends the
 * stored ramp again. The static instance and the list in assets() are the state all configurations
 * share.
 */
#include "game/atmosphere/ToonStandardConfiguration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ShaderGlobals.h"

bool ToonStandardConfiguration::isStaticLoading = false;
std::shared_ptr<ToonStandardConfiguration> ToonStandardConfiguration::instance;

nw::Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return nw::Color(1.0f);
  if (t <= keys.front().time) return keys.front().color;
  // Keys must stand in rising order of time, as the first one at or past t closes the span. With
  // keys at 0, 0.5 and 1, a t of 0.75 blends the last two half and half.
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return keys[i - 1].color + (keys[i].color - keys[i - 1].color) * f;
    }
  return keys.back().color;
}

std::vector<std::shared_ptr<ToonStandardConfiguration>>& ToonStandardConfiguration::assets() {
  static std::vector<std::shared_ptr<ToonStandardConfiguration>> list;
  return list;
}

ToonStandardConfiguration* ToonStandardConfiguration::Instance() {
  if (!instance) {
    if (!assets().empty()) {
      instance = assets().front();
    } else {
      instance = std::make_shared<ToonStandardConfiguration>();
      instance->isDefaultInstance = true;
    }
  }
  return instance.get();
}

void ToonStandardConfiguration::RuntimeLoad() {
  isStaticLoading = true;
  if (Instance()->isDefaultInstance) nw::Log::Warning("No Toon Standard Configuration included in build!");
  isStaticLoading = false;
}

void ToonStandardConfiguration::OnEnable(nw::ShaderGlobals& globals) {
  if ((!instance || instance->isDefaultInstance) && instance.get() != this) {
    auto self = std::find_if(assets().begin(), assets().end(), [&](const auto& a) { return a.get() == this; });
    // An object outside the list gets a pointer that owns nothing, so releasing instance does not
    // delete it; its owner must keep it alive until OnDisable has cleared instance.
    instance = self != assets().end() ? *self : std::shared_ptr<ToonStandardConfiguration>(std::shared_ptr<void>(), this);
    RefreshShaderDefines(globals);
  } else if (instance && instance.get() != this) {
    nw::Log::Warning("Only one ToonStandardConfiguration allowed at a time.  Deleting one of them");
    // This can drop the last owner of the object, so no member may be touched after it.
    std::erase_if(assets(), [&](const auto& a) { return a.get() == this; });
  }
}

void ToonStandardConfiguration::OnDisable() {
  // The next call of Instance chooses afresh, from the first asset or a new default.
  if (instance.get() == this) instance.reset();
}

void ToonStandardConfiguration::RefreshShaderDefines(nw::ShaderGlobals& globals) {
  // Each setting has an ON and an OFF keyword, and both are written every time so that a changed
  // setting does not leave the two enabled together.
  if (DiffuseWrapEnabled) {
    globals.EnableKeyword("DIFFUSE_WRAP_ON");
    globals.DisableKeyword("DIFFUSE_WRAP_OFF");
    // An amount of 0 sends 1, and the full amount of 1 sends 0.5.
    globals.SetFloat("_DiffuseWrapAmount", 1.0f - 0.5f * DiffuseWrapAmount);
  } else {
    globals.EnableKeyword("DIFFUSE_WRAP_OFF");
    globals.DisableKeyword("DIFFUSE_WRAP_ON");
  }
  globals.EnableKeyword(EnergyConservationEnabled ? "ENERGY_CONSERVATION_ON" : "ENERGY_CONSERVATION_OFF");
  globals.DisableKeyword(EnergyConservationEnabled ? "ENERGY_CONSERVATION_OFF" : "ENERGY_CONSERVATION_ON");
  // Baked once: a refresh after that publishes the same ramp again.
  if (!ToonGradientRasterized) ApplyToonGradient(512, globals);
  else PublishRamp(globals);
  globals.SetTexture("_SpecularDabsTex", SpecularDabs);
  const float a = DabsRotation * 0.017453292f, s = DabsScale;
  // The inverse of a turn by a and a scaling by s, hence the division: a DabsScale of 2 halves the
  // coordinates. The scale must not be 0.
  nw::Mat4 m(0.0f);  // rows 0 and 1 as written; glm keeps columns, so entry [column][row]
  m[0][0] = std::cos(a) / s, m[1][0] = std::sin(a) / s;
  m[0][1] = -std::sin(a) / s, m[1][1] = std::cos(a) / s;
  globals.SetMatrix("_InvSpecularDabsTransform", m);
}

void ToonStandardConfiguration::ApplyToonGradient(int samples, nw::ShaderGlobals& globals) {
  // With fewer than two samples the division by samples - 1 below would have no range to spread
  // over; with two or more, the first pixel is the gradient at 0 and the last at 1.
  samples = std::max(samples, 2);
  auto ramp = std::make_shared<nw::Texture>("ToonRamp", samples, 1);
  ramp->filterMode = nw::FilterMode::Bilinear;
  ramp->wrapMode = nw::WrapMode::Clamp;
  nw::Color sum(0.0f);
  for (int i = 0; i < samples; ++i) {
    const nw::Color c = ToonGradientTestbed.Evaluate(static_cast<float>(i) / static_cast<float>(samples - 1));
    ramp->SetPixel(i, 0, c);
    sum += c;
  }
  ramp->Apply();
  // Dividing by half the count gives twice the mean: for the default black to white gradient the
  // 512 samples of a colour channel add up to 256, and 256 / 256 is 1.
  RampIntegral = sum / static_cast<float>(samples / 2);
  ToonGradientRasterized = ramp;
  PublishRamp(globals);
}

void ToonStandardConfiguration::PublishRamp(nw::ShaderGlobals& globals) const {
  // Shaders have read the integral under either name: both carry it.
  globals.SetTexture("_LightRamp", ToonGradientRasterized);
  globals.SetColor("_LightRampIntegral", RampIntegral);
  globals.SetColor("_RampIntegral", RampIntegral);
}
