/*
 * Hands the volume and the time on to the MusicFade of another object, which does the fading. An
 * empty reference or an object without a MusicFade makes Action do nothing.
 */
#include "game/events/Event_SFX.h"

#include "game/events/MusicFade.h"

NW_REGISTER_COMPONENT(Event_SFX)

void Event_SFX::Describe(nw::TypeBuilder<Event_SFX>& t) {
  t.Summary("Fades a music or ambience source to a volume (the house goes quiet before a scare).");
  t.Field("_SFX", &Event_SFX::sfx)
      .Means("the object whose source fades")
      .Field("_Volume", &Event_SFX::volume)
      .Means("the volume it fades to, 0..1").Range(0, 1)
      .Field("_Time", &Event_SFX::time)
      .Means("seconds the fade takes").Range(0, 1000)
      .Op("Action", &Event_SFX::Action);
}

void Event_SFX::Action() {
  if (!sfx) return;
  if (auto* music = sfx->GetComponent<MusicFade>()) music->FadeAudio(volume, time);
}
