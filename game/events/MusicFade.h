#pragma once
// What a music or ambience source offers the story: a fade of its volume. The atmosphere's
// music sources implement it; Event_SFX finds it on the object it names.
class MusicFade {
 public:
  virtual ~MusicFade() = default;
  virtual void FadeAudio(float myValue, float myTime) = 0;
};
