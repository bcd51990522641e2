// The voices of the story: the player's inner voice and the ghost's whisper. The words are
// spoken by espeak-ng in its whispering voice and then made close and intimate here: the rumble
// and the hiss are cut, breath noise follows the words, and a small room gives them air. On a
// machine without espeak-ng the words are replaced by a breath texture of the same rhythm, so
// the clip still exists (scripts/deps.sh installs it).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tools/soundgen/Clips.h"
#include "tools/soundgen/Voice.h"

namespace nightwake::soundgen {

namespace {

// Reads a 16-bit PCM mono WAV file as written by espeak-ng; empty when it is anything else.
Samples ReadSpokenWav(const std::string& path, int& rate) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(b[at] | (b[at + 1] << 8)); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return {};
  Samples out;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    std::size_t size = u32(at + 4);
    if (id == "fmt ") {
      if (u16(at + 8) != 1 || u16(at + 10) != 1 || u16(at + 22) != 16) return {};
      rate = static_cast<int>(u32(at + 12));
    } else if (id == "data") {
      size = std::min(size, b.size() - at - 8);  // a stream's header may claim more than there is
      for (std::size_t i = 0; i + 1 < size; i += 2)
        out.push_back(static_cast<float>(static_cast<int16_t>(u16(at + 8 + i))) / 32768.0f);
      break;
    }
    at += 8 + size + (size & 1);
  }
  return out;
}

// Speaks `text` into a temporary file and reads it back at `rate`.
Samples Speak(const std::string& text, const std::string& voice, int speed, int pitch, int rate) {
  char path[] = "/tmp/nightwake-voiceXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  const std::string command = "espeak-ng -v " + voice + " -s " + std::to_string(speed) + " -p " +
                              std::to_string(pitch) + " -w '" + path + "' \"" + text + "\" 2>/dev/null";
  Samples spoken;
  int spokenRate = 0;
  if (std::system(command.c_str()) == 0) spoken = ReadSpokenWav(path, spokenRate);
  std::remove(path);
  if (spoken.empty() || spokenRate <= 0) return {};
  if (spokenRate == rate) return spoken;
  // Linear resampling is enough for a whisper, which has no sharp harmonics to fold.
  const double step = static_cast<double>(spokenRate) / rate;
  Samples out(static_cast<std::size_t>(static_cast<double>(spoken.size()) / step));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = static_cast<std::size_t>(at);
    const float next = k + 1 < spoken.size() ? spoken[k + 1] : spoken[k];
    out[i] = static_cast<float>(spoken[k] + (next - spoken[k]) * (at - static_cast<double>(k)));
  }
  return out;
}

// The words' loudness, smoothed over 15 ms, to lay breath under them.
Samples Envelope(const Samples& words, int rate) {
  Samples env(words.size());
  const double fall = std::exp(-1.0 / (0.015 * rate));
  double e = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    e = std::max(static_cast<double>(std::fabs(words[i])), e * fall);
    env[i] = static_cast<float>(e);
  }
  return env;
}

// Without espeak-ng: breath in bursts, one for every few letters.
Samples BreathOnly(ClipContext& c, const std::string& text) {
  VoiceShape shape;
  const double length = std::min(c.seconds - 0.3, 0.07 * static_cast<double>(text.size()));
  shape.pitchHz = [](double) { return 180.0; };
  shape.loudness = [length](double t) { return t < length ? 0.5 + 0.5 * std::sin(t * 19.0) : 0.0; };
  shape.breath = 1.0;
  return RenderVoice(shape, c.rate, c.seconds, c.rng);
}

Channels Whispered(ClipContext& c, const std::string& text, const std::string& voice, int speed, int pitch,
                   double roomSeconds) {
  Samples words = Speak(text, voice, speed, pitch, c.rate);
  if (words.empty()) return Mono(BreathOnly(c, text));
  Filter(words, Biquad::Kind::HighPass, 160, 0.7, c.rate);
  Filter(words, Biquad::Kind::LowPass, 6500, 0.7, c.rate);
  // Breath follows the words: a soft hiss where they are loud, nothing in the pauses.
  const Samples env = Envelope(words, c.rate);
  Samples breath(words.size());
  for (std::size_t i = 0; i < breath.size(); ++i) breath[i] = static_cast<float>(c.rng.Bipolar() * env[i]);
  Filter(breath, Biquad::Kind::BandPass, 2200, 0.6, c.rate);
  MixInto(words, breath, 0, 0.35);
  Samples out = Silence(c.rate, c.seconds);
  MixInto(out, words, static_cast<std::size_t>(0.08 * c.rate), 1.0);
  Reverb(out, c.rate, roomSeconds, 0.6, 0.18);
  return Mono(out);
}

}  // namespace

Channels InnerVoice(ClipContext& c, const char* text) { return Whispered(c, text, "en-gb+whisper", 140, 40, 0.5); }

Channels GhostVoice(ClipContext& c, const char* text) {
  // Slower, lower, and further away in a larger, darker room.
  return Whispered(c, text, "en+whisperf", 95, 20, 2.2);
}

}  // namespace nightwake::soundgen
