// Sound files: WAV read by us, Ogg Vorbis through stb_vorbis, found along the search path.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestWorld.h"

namespace nw {
namespace {

// WAV numbers are stored low byte first: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}
// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A WAV file of `frames` frames whose sample bytes are `sample` repeated.
std::vector<uint8_t> MakeWav(int format, int channels, int rate, int bits, int frames,
                             const std::vector<uint8_t>& sample, bool extraChunk = false) {
  // `sample` is the bytes of one sample for one channel, so a stereo frame holds it twice.
  std::vector<uint8_t> data;
  for (int i = 0; i < frames * channels; ++i) data.insert(data.end(), sample.begin(), sample.end());
  // The RIFF size is left at 0, so the parser must find its way by the chunks and not by this
  // field.
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  out.insert(out.end(), {'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, static_cast<uint16_t>(format));
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
  Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(out, static_cast<uint16_t>(channels * bits / 8));
  Put16(out, static_cast<uint16_t>(bits));
  if (extraChunk) {  // players skip chunks they do not know; odd sizes are padded
    out.insert(out.end(), {'L', 'I', 'S', 'T'});
    // The size says 3 although four bytes follow, as the padding byte is not counted. A reader
    // that skips just 3 would land on the padding and miss the data chunk.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
  }
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Copies the float as it lies in memory, which matches the file's byte order on a little-endian
// machine.
std::vector<uint8_t> FloatBytes(float f) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &f, 4);
  return b;
}

TEST(WavParse, ReadsEverySampleFormatTo16Bits) {
  struct Case {
    const char* what;
    int format, channels, rate, bits, frames;
    std::vector<uint8_t> sample;
    int16_t expected;
    bool extraChunk;
  };
  // How the expected values come about: 8-bit sound is centred on 128, so 0xC0 is 64 above it, and
  // 64 * 256 is 0x4000. The 24-bit bytes make 0x800000, whose top 16 bits are -32768. The float
  // gives -0.5 * 32767 = -16383.5, cut towards zero to -16383.
  const Case cases[] = {
      {"8-bit unsigned", 1, 1, 8000, 8, 4000, {0xC0}, 0x4000, false},
      {"16-bit stereo", 1, 2, 22050, 16, 11025, {0x34, 0x12}, 0x1234, false},
      {"24-bit", 1, 1, 48000, 24, 12000, {0x00, 0x00, 0x80}, -32768, true},
      {"32-bit float", 3, 1, 44100, 32, 44100, FloatBytes(-0.5f), -16383, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = ParseWav(MakeWav(c.format, c.channels, c.rate, c.bits, c.frames, c.sample, c.extraChunk),
                         "Tone", error);
    ASSERT_NE(clip, nullptr) << c.what << ": " << error;
    EXPECT_EQ(clip->channels, c.channels) << c.what;
    EXPECT_EQ(clip->sampleRate, c.rate) << c.what;
    // Samples are counted over all channels while the length counts frames: 11025 stereo frames
    // are 22050 samples but 0.5 s.
    EXPECT_EQ(clip->samples.size(), static_cast<size_t>(c.frames * c.channels)) << c.what;
    EXPECT_DOUBLE_EQ(clip->length, static_cast<double>(c.frames) / c.rate) << c.what;
    // Checking the last sample also shows that reading stayed in step to the end of the data.
    EXPECT_EQ(clip->samples.back(), c.expected) << c.what;
  }
}

TEST(WavParse, RefusesWhatIsNotASoundWeRead) {
  std::string error;
  EXPECT_EQ(ParseWav({'R', 'I', 'F', 'F'}, "X", error), nullptr);
  EXPECT_EQ(error, "not a WAV file");
  EXPECT_EQ(ParseWav(MakeWav(2, 1, 8000, 4, 10, {0}), "X", error), nullptr);  // ADPCM
  EXPECT_EQ(error, "unsupported WAV sample format");
  auto noData = MakeWav(1, 1, 8000, 16, 0, {});
  // With no frames the file ends in the chunk's name and its size, 8 bytes, so this leaves a valid
  // header and format with nothing after them.
  noData.resize(noData.size() - 8);  // drop the data chunk header
  EXPECT_EQ(ParseWav(noData, "X", error), nullptr);
  EXPECT_EQ(error, "WAV file without sound data");
}

// Gives each test a folder inside the world's data directory. It is not on the search path until
// the test adds it.
class SoundFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(world.dataDir()) / "generated-sounds";
    std::filesystem::create_directories(folder);
  }
  void Write(const std::string& file, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read right after.
    std::ofstream(folder / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TestWorld world;
  std::filesystem::path folder;
};

TEST_F(SoundFolder, FindsSoundsAlongTheSearchPathAndKeepsThem) {
  auto* audio = world.engine().Get<AudioSystem>();
  std::string error;
  // Asked for before the file exists: the failed search must not be remembered, or the lookup
  // after AddSearchPath would fail too.
  EXPECT_EQ(audio->Clip("Thunder", &error), nullptr);
  // rfind with position 0 only matches at the start, so the message may go on after these words.
  EXPECT_EQ(error.rfind("no sound named 'Thunder'", 0), 0u) << error;  // and what it may have meant

  Write("Thunder.wav", MakeWav(1, 1, 8000, 16, 16000, {0, 0}));
  audio->AddSearchPath(folder.string());
  auto clip = audio->Clip("Thunder", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_DOUBLE_EQ(clip->length, 2.0);
  // The same pointer comes back, so everyone who asks for this name shares one clip.
  EXPECT_EQ(audio->Clip("Thunder"), clip);  // loaded once

  std::string sceneError;
  // The scene loader must find the clip by the same name through the same search path.
  EXPECT_TRUE(world.LoadScene(R"({ "objects": [ { "name": "Sky", "components": [
      { "component": "AudioSource", "clip": "Thunder", "playOnAwake": false } ] } ] })",
                              &sceneError))
      << sceneError;
}

TEST_F(SoundFolder, BrokenFileIsReportedByPath) {
  auto* audio = world.engine().Get<AudioSystem>();
  audio->AddSearchPath(folder.string());
  Write("Creak.wav", {'n', 'o', 'p', 'e'});
  // This one starts with the right Ogg signature, so the decoder has to reject what follows it.
  Write("Hum.ogg", {'O', 'g', 'g', 'S', 0, 1, 2});
  std::string error;
  EXPECT_EQ(audio->Clip("Creak", &error), nullptr);
  EXPECT_NE(error.find("Creak.wav: not a WAV file"), std::string::npos) << error;
  EXPECT_EQ(audio->Clip("Hum", &error), nullptr);
  EXPECT_NE(error.find("Hum.ogg: not an Ogg Vorbis file"), std::string::npos) << error;
}

TEST(OggClip, DecodesVorbis) {
  // The sample is found relative to this source file, so the test needs the source tree in the
  // place where it was compiled.
  const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "tone.ogg";
  std::string error;
  auto clip = LoadOggClip(path.string(), "Tone", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->length, 0.5, 0.01);
  // The header alone could give the right channels, rate and length; a high peak shows that
  // samples were really decoded.
  const auto loudest = *std::max_element(clip->samples.begin(), clip->samples.end());
  EXPECT_GT(loudest, 10000);  // a full-scale tone, not silence
}

}  // namespace
}  // namespace nw
