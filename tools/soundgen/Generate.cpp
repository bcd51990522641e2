/*
 * Renders each clip's recipe, finishes the samples and writes them as WAV files. WriteAllClips
 * takes clips one at a time through RenderClip and EncodeWav. A looping clip is rendered longer
 * than its final length, and that surplus is blended into its start; other clips get short fades
 * instead. Level is set last, over all channels together.
 */
#include "tools/soundgen/Generate.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "tools/soundgen/Wav.h"

namespace nightwake::soundgen {

namespace {
// Seeds from the clip's name, so adding or reordering clips never changes the others.
std::uint64_t SeedFor(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  // FNV-1a hash. The cast keeps the result the same whether char is signed or not.
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return hash;
}

std::size_t CrossfadeFrames(const ClipSpec& clip) {
  // One second at most, and never over a quarter of the clip: a 2 s clip gets 0.5 s.
  return std::min(static_cast<std::size_t>(clip.rate), ClipFrames(clip) / 4);
}

// Equal-power blend of the rendered tail (which continues the loop past its end) into the head:
// the last sample of the loop then leads straight into what the first sample has become.
void CloseLoop(Samples& channel, std::size_t frames, std::size_t crossfade) {
  for (std::size_t i = 0; i < crossfade; ++i) {
    // The half-sample offset centres the steps: with 4 frames x runs 0.125, 0.375, 0.625, 0.875.
    // The channel must hold frames + crossfade samples.
    const double x = (static_cast<double>(i) + 0.5) / crossfade;
    const double headGain = std::sin(0.5 * std::numbers::pi * x);
    const double tailGain = std::cos(0.5 * std::numbers::pi * x);
    channel[i] = static_cast<float>(channel[i] * headGain + channel[frames + i] * tailGain);
  }
  channel.resize(frames);
}

void RemoveDcOffset(Samples& channel, int rate) {
  OnePoleHighPass blocker;
  blocker.SetCutoff(12.0, rate);
  for (float& s : channel) s = blocker.Process(s);
}
}  // namespace

std::size_t ClipFrames(const ClipSpec& clip) {
  return static_cast<std::size_t>(std::lround(clip.seconds * clip.rate));
}

Channels RenderClip(const ClipSpec& clip) {
  const std::size_t frames = ClipFrames(clip);
  const std::size_t crossfade = clip.loop ? CrossfadeFrames(clip) : 0;
  ClipContext context{Random(SeedFor(clip.name)), clip.rate, clip.seconds,
                      static_cast<double>(frames + crossfade) / clip.rate};
  Channels channels = clip.render(context);
  // A recipe that returns too few channels has its first one copied into the rest; surplus ones
  // are dropped, and an empty result becomes silence through the padding below.
  channels.resize(static_cast<std::size_t>(clip.channels), channels.empty() ? Samples{} : channels.front());
  double peak = 0.0;
  for (Samples& channel : channels) {
    channel.resize(frames + crossfade, 0.0f);
    // Must run before the loop is closed: filtering afterwards would start from zero state at the
    // first sample and open a seam.
    RemoveDcOffset(channel, clip.rate);
    if (clip.loop) {
      CloseLoop(channel, frames, crossfade);
    } else {
      FadeIn(channel, clip.rate, 0.0015);
      FadeOut(channel, clip.rate, std::min(0.03, clip.seconds * 0.1));
    }
    // One peak for all channels keeps their balance, and it is measured here because fades and
    // blending change the level.
    peak = std::max(peak, Peak(channel));
  }
  // A silent clip is left as it is, avoiding a division by zero. With peakDb -6 and a peak of
  // 0.25, the gain is about 2.
  if (peak > 0.0) {
    const double gain = std::pow(10.0, clip.peakDb / 20.0) / peak;
    for (Samples& channel : channels) Scale(channel, gain);
  }
  return channels;
}

std::string WriteAllClips(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  for (const ClipSpec& clip : AllClips()) {
    const std::vector<std::uint8_t> bytes = EncodeWav(RenderClip(clip), clip.rate);
    const std::filesystem::path path = folder / (std::string(clip.name) + ".wav");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors still held in the buffer, and also fails if the file never
    // opened. Files already written stay in place.
    if (!file.flush()) return "cannot write " + path.string();
  }
  return {};
}

}  // namespace nightwake::soundgen
