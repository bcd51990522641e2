/*
 * Adds up frame time, draws a new state when enough has passed, and writes that state to the
 * materials and lights on every Update. A glow or intensity set elsewhere is therefore overwritten
 * at the next Update.
 */
#include "game/atmosphere/Blinking_light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(Blinking_light)

void Blinking_light::Describe(nw::TypeBuilder<Blinking_light>& t) {
  t.Summary(
      "A faulty lamp: about twice a second it decides afresh whether it is on or off (and may stay so for several "
      "draws); its glowing parts and its listed lights follow.");
  t.Field("Emissions", &Blinking_light::emissions)
      .Field("lights", &Blinking_light::lights)
      .Field("ran", &Blinking_light::ran_)
      .Field("counter", &Blinking_light::counter_);
}

void Blinking_light::Update() {
  counter_ += static_cast<float>(engine().time().deltaTime);
  // The counter restarts from zero and drops the excess, so the interval depends on the frame
  // time: frames of 0.2 s draw at 0.6 s, not 0.5 s.
  if (counter_ > kDrawEvery) {
    ran_ = engine().random().Range(0, 1);
    counter_ = 0;
  }
  const nw::Color glow = on() ? nw::Color(1, 1, 1, 1) : nw::Color(0, 0, 0, 1);
  for (const auto& object : emissions) {
    if (!object) continue;
    auto* renderer = object->GetComponentInChildren<nw::Renderer>(true);
    if (!renderer) continue;
    // A part without a renderer or material is passed over, and the others still follow the lamp.
    if (auto material = renderer->material()) material->SetColor("_EmissionColor", glow);
  }
  for (const auto& light : lights) {
    if (light) light->intensity = on() ? 1.0f : 0.0f;
  }
}
