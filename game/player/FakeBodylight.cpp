/*
 * Keeps two lists of renderers, one to brighten and one to darken, and runs a tinting routine over
 * each. Entering or leaving the trigger volume moves a renderer from one list to the other and
 * restarts both routines. Colliders whose object has no renderer are ignored.
 */
#include "game/player/FakeBodylight.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

NW_REGISTER_COMPONENT(FakeBodylight)

namespace {
using RendererList = std::vector<nw::Ref<nw::Renderer>>;

// Emptied handles go as well, so passing null clears out just the destroyed objects.
void RemoveAll(RendererList& list, const nw::Renderer* r) {
  std::erase_if(list, [r](const nw::Ref<nw::Renderer>& e) { return !e || e.get() == r; });
}

void AddOnce(RendererList& list, nw::Renderer* r) {
  if (std::find(list.begin(), list.end(), r) == list.end()) list.emplace_back(r);
}
}  // namespace

void FakeBodylight::Describe(nw::TypeBuilder<FakeBodylight>& t) {
  t.Summary(
      "A light carried by the body without a real light: a trigger volume around the player that brightens the "
      "material of every object inside it and darkens objects that leave it.");
  t.Field("_LightUpList", &FakeBodylight::lightUpList).Field("_LightDownList", &FakeBodylight::lightDownList);
}

void FakeBodylight::Start() { RestartRoutines(); }

void FakeBodylight::OnTriggerEnter(nw::Collider& other) {
  if (auto* r = other.gameObject().GetComponent<nw::Renderer>()) MoveBetweenLists(r, true);
}

void FakeBodylight::OnTriggerExit(nw::Collider& other) {
  if (auto* r = other.gameObject().GetComponent<nw::Renderer>()) MoveBetweenLists(r, false);
}

// A renderer stands in one list at most, once: an object with two colliders, or one that comes
// back, must not sit in both and flicker.
void FakeBodylight::MoveBetweenLists(nw::Renderer* r, bool toLightUp) {
  // Both routines stop before the lists change, since each may be waiting halfway through one with
  // an index that a removal would shift; they start again from the first entry.
  StopRoutine(lightUpRoutine);
  StopRoutine(lightDownRoutine);
  RemoveAll(toLightUp ? lightDownList : lightUpList, r);
  AddOnce(toLightUp ? lightUpList : lightDownList, r);
  RestartRoutines();
}

void FakeBodylight::RestartRoutines() {
  StopRoutine(lightUpRoutine);
  StopRoutine(lightDownRoutine);
  lightUpRoutine = StartRoutine(Tint(true));
  lightDownRoutine = StartRoutine(Tint(false));
}

nw::Routine FakeBodylight::Tint(bool brighten) {
  const nw::Color target = brighten ? nw::Color(1, 1, 1, 1) : nw::Color(0, 0, 0, 1);
  for (;;) {
    RendererList& list = brighten ? lightUpList : lightDownList;
    // Objects destroyed while listed drop out here instead of being touched.
    RemoveAll(list, nullptr);
    // An empty list must still wait a frame, or this loop would spin without ever giving control
    // back.
    if (list.empty()) {
      co_await nw::NextFrame();
      continue;
    }
    // One renderer is handled per frame, which spreads the work: a list of 5 takes 5 frames plus
    // the 2 waits below, so each object is touched every 7 frames. The handle is tested again
    // because an object can be destroyed during a wait.
    for (size_t i = 0; i < list.size(); ++i) {
      if (nw::Renderer* r = list[i].get()) {
        if (nw::MaterialRef m = r->material()) {
          const float k = static_cast<float>(engine().time().deltaTime) * 6;
          m->SetColor(nw::math::Lerp(target, m->color(), k));
        }
      }
      co_await nw::NextFrame();
    }
    co_await nw::NextFrame();
    co_await nw::NextFrame();
  }
}
