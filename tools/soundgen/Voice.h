#pragma once
// Voices without a voice actor: a glottal pulse train (or breath noise alone, for whispers)
// shaped by three formant resonances. The player's grunts and groans, the ghost's roar and
// scream and the zombies' moans are all this source with different throats.

#include <functional>

#include "tools/soundgen/Dsp.h"

namespace nightwake::soundgen {

struct Vowel {
  double f1, f2, f3;  // formant centres, Hz
};
inline constexpr Vowel kVowelAh{800, 1200, 2600};
inline constexpr Vowel kVowelUh{600, 1000, 2450};
inline constexpr Vowel kVowelOh{450, 800, 2600};
inline constexpr Vowel kVowelOo{325, 700, 2500};
inline constexpr Vowel kVowelEh{550, 1750, 2500};
inline constexpr Vowel kVowelEe{300, 2200, 2950};
inline constexpr Vowel kVowelMm{250, 1100, 2200};  // closed lips: a hum

struct VoiceShape {
  std::function<double(double)> pitchHz;    // over seconds from the start
  std::function<double(double)> loudness;   // 0..1 over seconds
  std::function<double(double)> vowelBlend = [](double) { return 0.0; };  // 0 = from, 1 = to
  Vowel from = kVowelUh;
  Vowel to = kVowelUh;
  double breath = 0.15;        // share of aspiration noise; 1 = whisper only
  double jitter = 0.01;        // random wobble of each period, fraction of the period
  double growl = 0.0;          // 0..1: alternate-period loss and roughness, for monsters
  double throat = 1.0;         // formant scale: below 1 a bigger body, above 1 a smaller one
  double formantWidth = 1.0;   // widens the resonances (wetter, less clear)
};

// Renders `seconds` of the voice.
Samples RenderVoice(const VoiceShape& shape, int rate, double seconds, Random& rng);

}  // namespace nightwake::soundgen
