/*
 * Walks the alpha of all collected materials from a common start towards 0 or 1 over time seconds,
 * one step per frame. Awake gathers the renderers, inactive ones too, so Action works on that list
 * and not on children added later.
 */
#include "game/events/Event_Fade.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(Event_Fade)

void Event_Fade::Describe(nw::TypeBuilder<Event_Fade>& t) {
  t.Summary("Fades every material of an object and its children in or out (a figure that dissolves).");
  t.Field("_GameObject", &Event_Fade::target)
      .Means("the object faded (with its children)")
      .Field("FadeIn", &Event_Fade::fadeIn)
      .Means("true fades in, false out")
      .Field("_time", &Event_Fade::time)
      .Means("seconds the fade takes").Range(0, 1000)
      .Field("_delay", &Event_Fade::delay)
      .Means("seconds before it starts").Range(0, 1000)
      .Op("Action", &Event_Fade::Action);
}

void Event_Fade::Awake() {
  if (!target) return;
  for (nw::Renderer* r : target->GetComponentsInChildren<nw::Renderer>(true)) renderers_.push_back(r);
}

void Event_Fade::Action() {
  if (target && gameObject().activeInHierarchy()) StartRoutine(Fade());
}

nw::Routine Event_Fade::Fade() {
  co_await nw::Wait(delay);
  // The start comes from the first material there is; with none there is nothing to fade.
  nw::Renderer* first = renderers_.empty() ? nullptr : renderers_.front().get();
  if (!first || !first->sharedMaterial()) co_return;
  // This one alpha is the start for every material, whatever its own was: if the first is at 0.5,
  // all begin at 0.5.
  const float start = first->material()->color().a;
  const float goal = fadeIn ? 1.0f : 0.0f;
  // The goal itself is never written: the last step is the last one below the end.
  for (float t = 0; t < 1; t += static_cast<float>(engine().time().deltaTime) / time) {
    // Fading out from 1 over 1 s at 0.25 s a frame writes 1, 0.75, 0.5 and 0.25.
    const float alpha = nw::math::Lerp(start, goal, t);
    for (auto& r : renderers_) {
      if (!r) continue;
      for (auto& m : r->materials()) {
        nw::Color c = m->color();
        c.a = alpha;
        m->SetColor(c);
      }
    }
    co_await nw::NextFrame();
  }
}
