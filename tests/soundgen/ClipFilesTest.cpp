// The generated clip files: every clip of the table written, readable, at its promised length and
// level, loops seamless, builds repeatable, and the content README in step with the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>

#include "tests/soundgen/WavReader.h"
#include "tools/soundgen/ClipTable.h"
#include "tools/soundgen/Generate.h"
#include "tools/soundgen/Wav.h"

namespace nightwake::soundgen::testing {
namespace {

// A file that cannot be parsed is reported here, and the caller gets an empty WavFile with zero
// channels instead of a missing value. A file that cannot be opened reads as no bytes, so it too
// ends as a parse failure.
WavFile Load(const ClipSpec& clip) {
  std::string error;
  const auto wav = ParseWav(ReadBytes(GeneratedFolder() / (std::string(clip.name) + ".wav")), &error);
  if (!wav) ADD_FAILURE() << clip.name << ": " << error;
  return wav.value_or(WavFile{});
}

// The floor of 1e-9 keeps the logarithm finite: pure silence comes out as -180 dB, while an
// amplitude of 0.5 is about -6 dB.
double Decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

TEST(SoundClipFiles, EveryClipIsAWavOfItsPromisedFormatAndLength) {
  const std::regex fileName("[a-z][a-z0-9]*(_[a-z0-9]+)*");
  for (const ClipSpec& clip : AllClips()) {
    SCOPED_TRACE(std::string(clip.name));
    EXPECT_TRUE(std::regex_match(std::string(clip.name), fileName));
    const WavFile wav = Load(clip);
    EXPECT_EQ(wav.rate, clip.rate);
    EXPECT_EQ(wav.channels, clip.channels);
    EXPECT_EQ(wav.bitsPerSample, 16);
    // Rounds rather than truncates, because seconds times rate can land a hair below a whole
    // number. Half a second at 22050 Hz must give 11025 frames.
    EXPECT_EQ(wav.Frames(), static_cast<std::size_t>(std::lround(clip.seconds * clip.rate)));
  }
}

TEST(SoundClipFiles, LevelsAreAudibleUnclippedAndAtTheTableLevel) {
  // Both start at the far end of their range, 0 dB falling and -100 dB rising, so the first clip
  // that qualifies replaces them.
  double quietestOneShotPeak = 0.0;
  double loudestBedPeak = -100.0;
  for (const ClipSpec& clip : AllClips()) {
    SCOPED_TRACE(std::string(clip.name));
    const WavFile wav = Load(clip);
    double peak = 0.0, energy = 0.0;
    int fullScale = 0;
    for (std::int16_t s : wav.samples) {
      peak = std::max(peak, std::abs(s / 32768.0));
      energy += (s / 32768.0) * (s / 32768.0);
      // The encoder clamps to 32767 on both sides, so a sample at either limit counts as clipped
      // even if it only just reached it.
      if (s >= 32767 || s <= -32767) ++fullScale;
    }
    // The divisor of at least 1 covers a clip without samples: its level becomes -180 dB and the
    // loudness check fails, rather than the division.
    const double rms = std::sqrt(energy / std::max<std::size_t>(1, wav.samples.size()));
    EXPECT_GT(Decibels(rms), -45.0) << "too quiet to hear";
    EXPECT_EQ(fullScale, 0) << "samples at full scale: clipped";
    // The peak is taken over all channels together. For a table level of -6 dB it has to lie
    // between about 0.484 and 0.519 of full scale.
    EXPECT_NEAR(Decibels(peak), clip.peakDb, 0.3);
    // Only loops of eight seconds or more count as ambience here, and only one-shots the table
    // puts above -4 dB count as cues. Short loops and quieter one-shots stay out of the
    // comparison.
    if (clip.loop && clip.seconds >= 8.0) loudestBedPeak = std::max(loudestBedPeak, Decibels(peak));
    if (!clip.loop && clip.peakDb > -4.0) quietestOneShotPeak = std::min(quietestOneShotPeak, Decibels(peak));
  }
  // With the quietest cue at -3 dB, the loudest long loop has to peak below -6 dB.
  EXPECT_LT(loudestBedPeak, quietestOneShotPeak - 3.0) << "ambience must sit under the cues";
}

// The jump across the loop point must look like any other step of the clip, or the loop clicks.
TEST(SoundClipFiles, LoopsJoinWithoutAClickAndOneShotsStartAndEndAtRest) {
  for (const ClipSpec& clip : AllClips()) {
    SCOPED_TRACE(std::string(clip.name));
    const WavFile wav = Load(clip);
    for (int channel = 0; channel < wav.channels; ++channel) {
      const std::vector<double> s = wav.Channel(channel);
      // Stops before the percentile and the end samples are read from a clip too short to have
      // them.
      ASSERT_GT(s.size(), 100u);
      if (clip.loop) {
        std::vector<double> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Places the 99th percentile step at its index without sorting the rest: of 1000 steps,
        // the one at index 990. The percentile is used instead of the maximum so that one lone
        // jump inside the clip cannot excuse an equal jump at the loop point.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const double typicalLargeStep = steps[steps.size() * 99 / 100];
        // The lower bound of two 16-bit steps lets a very smooth or nearly silent loop pass
        // although its typical step is almost zero.
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(typicalLargeStep, 2.0 / 32768.0));
      } else {
        // 0.01 is about 327 of 32768, so a one-shot may begin and end slightly off zero but not
        // with an audible jump.
        EXPECT_LT(std::abs(s.front()), 0.01);
        EXPECT_LT(std::abs(s.back()), 0.01);
      }
    }
  }
}

TEST(SoundClipFiles, TwoRunsWriteIdenticalBytes) {
  const std::filesystem::path second = GeneratedFolder().string() + "_again";
  // An empty string means success. The assertion ends the test on a failed write, before any file
  // is compared.
  ASSERT_EQ(WriteAllClips(second), "");
  for (const ClipSpec& clip : AllClips()) {
    const std::string file = std::string(clip.name) + ".wav";
    EXPECT_TRUE(ReadBytes(GeneratedFolder() / file) == ReadBytes(second / file)) << file;
  }
  std::filesystem::remove_all(second);
}

TEST(SoundClipFiles, WholeSetStaysWithinItsSizeBudget) {
  std::uintmax_t total = 0;
  for (const ClipSpec& clip : AllClips())
    total += std::filesystem::file_size(GeneratedFolder() / (std::string(clip.name) + ".wav"));
  EXPECT_LT(total, 25u * 1000 * 1000);
}

TEST(SoundClipFiles, ReportsAFolderItCannotCreate) {
  const std::filesystem::path blocker = GeneratedFolder().string() + "_blocker";
  // The stream is a temporary, so it is closed at the end of this statement and the file exists
  // before the generator tries to make a folder beneath it.
  std::ofstream(blocker) << "a file, not a folder";
  const std::string error = WriteAllClips(blocker / "sounds");
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  std::filesystem::remove(blocker);
}

TEST(SoundWavEncoding, InterleavesChannelsAndClampsOverload) {
  const Channels stereo{{0.0f, 0.5f, 1.5f}, {-0.25f, -1.0f, -3.0f}};
  std::string error;
  const auto wav = ParseWav(EncodeWav(stereo, 22050), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_EQ(wav->rate, 22050);
  EXPECT_EQ(wav->channels, 2);
  // Left and right alternate frame by frame. The numbers fit a scale of 32767 with rounding: -0.25
  // gives -8191.75 and so -8192, 0.5 gives 16383.5 and so 16384. The overloads 1.5 and -3.0 stop
  // at 32767 and -32767.
  const std::vector<std::int16_t> expected{0, -8192, 16384, -32767, 32767, -32767};
  EXPECT_EQ(wav->samples, expected);
}

TEST(SoundWavEncoding, ReaderRefusesBrokenFiles) {
  std::vector<std::uint8_t> good = EncodeWav({{0.1f, 0.2f}}, 44100);
  std::string error;
  // One byte less is enough, because the size in the RIFF header then no longer matches the length
  // of the data.
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  EXPECT_FALSE(ParseWav(truncated, &error));
  std::vector<std::uint8_t> notWave = good;
  notWave[8] = 'X';
  EXPECT_FALSE(ParseWav(notWave, &error));
}

// content/sounds/README.md is the designers' list: every clip in it with its length and kind.
TEST(SoundClipReadme, ListsEveryClipWithItsLengthAndLoopFlag) {
  std::ifstream readme(NIGHTWAKE_SOUNDS_README);
  ASSERT_TRUE(readme) << NIGHTWAKE_SOUNDS_README;
  // Captures the name, the seconds and the kind from a row such as "| `wind.wav` | 12.5 s | loop |
  // text |". Headings and other prose do not match and are passed over.
  const std::regex row(R"(^\|\s*`?([a-z0-9_]+)\.wav`?\s*\|\s*([0-9.]+)\s*s\s*\|\s*(loop|one-shot)\s*\|.*)");
  std::map<std::string, std::pair<double, bool>> listed;
  for (std::string line; std::getline(readme, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row)) listed[m[1]] = {std::stod(m[2]), m[3] == "loop"};
  }
  for (const ClipSpec& clip : AllClips()) {
    const auto found = listed.find(std::string(clip.name));
    ASSERT_NE(found, listed.end()) << clip.name << " missing from the README";
    EXPECT_DOUBLE_EQ(found->second.first, clip.seconds) << clip.name;
    EXPECT_EQ(found->second.second, clip.loop) << clip.name;
    // Each clip found is taken out, so what is left after the loop are README rows that no clip of
    // the table answers to.
    listed.erase(found);
  }
  for (const auto& [name, entry] : listed) ADD_FAILURE() << name << " is listed but not generated";
}

}  // namespace
}  // namespace nightwake::soundgen::testing
