/*
 * Decodes WAV and Ogg Vorbis files into interleaved 16-bit samples and lets scene fields name a
 * sound. Both loaders fill the same AudioClip, and on failure return null with a reason in the
 * error string. WAV parsing works on bytes in memory, apart from file reading; the field codec
 * gets its clips by name from AudioSystem.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace nw {

namespace {

// Putting the value together byte by byte reads little-endian data on any host and at any
// alignment. The top byte is widened to unsigned first, as shifting it by 24 could reach the sign
// bit of an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int16_t ToSample16(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // Converting a float outside the range of int16_t is undefined, so it is limited first. 0.5
    // becomes 16383, and anything above 1 becomes 32767.
    f = f > 1 ? 1 : (f < -1 ? -1 : f);
    return static_cast<int16_t>(f * 32767.0f);
  }
  switch (bits) {
    // Silence lies at 128: 128 gives 0, 255 gives 32512 and 0 gives -32768.
    case 8: return static_cast<int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
    case 16: return static_cast<int16_t>(U16(p));
    case 24: return static_cast<int16_t>(U16(p + 1));  // keep the top 16 bits
    // For 32-bit integers the two low bytes are dropped, as one is for 24 bits.
    default: return static_cast<int16_t>(U16(p + 2));
  }
}

}  // namespace

std::shared_ptr<AudioClip> ParseWav(const std::vector<uint8_t>& bytes, const std::string& name,
                                    std::string& error) {
  const uint8_t* d = bytes.data();
  // The size is tested first, so the comparisons never read past a short buffer.
  if (bytes.size() < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = U32(d + at + 4);
    const uint8_t* body = d + at + 8;
    const size_t available = bytes.size() - (at + 8);
    // Chunks may come in any order and unknown ones are passed over, so the format is judged only
    // after the walk.
    if (std::memcmp(d + at, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      format = U16(body);
      channels = U16(body + 2);
      rate = static_cast<int>(U32(body + 4));
      bits = U16(body + 14);
      // The extensible header keeps the actual sample format at offset 24, so 26 bytes must be
      // present to read it.
      if (format == 0xFFFE && size >= 26 && available >= 26) format = U16(body + 24);
    } else if (std::memcmp(d + at, "data", 4) == 0) {
      data = body;
      dataSize = std::min<size_t>(size, available);  // tolerate a truncated last chunk
    }
    at += 8 + size + (size & 1);
  }
  // Float is accepted at 32 bits only, because ToSample16 copies four bytes.
  const bool isFloat = format == 3 && bits == 32;
  if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
    error = "unsupported WAV sample format";
    return nullptr;
  }
  // A rate too large for int turns negative and is refused here too. From here on channels and
  // rate are at least 1, so the divisions below cannot be by zero.
  if (channels < 1 || rate < 1 || !data) {
    error = "WAV file without sound data";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = channels;
  clip->sampleRate = rate;
  const size_t bytesPerSample = static_cast<size_t>(bits / 8);
  // Only whole frames count: 10 bytes of 16-bit stereo make 2 frames, and the last 2 bytes are
  // dropped.
  const size_t frames = dataSize / (bytesPerSample * channels);
  clip->samples.resize(frames * channels);
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = ToSample16(data + i * bytesPerSample, bits, isFloat);
  clip->length = static_cast<double>(frames) / rate;
  return clip;
}

std::shared_ptr<AudioClip> LoadWavClip(const std::string& path, const std::string& name,
                                       std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = ParseWav(bytes, name, error);
  // ParseWav does not know the file, so the path is put in front of its reason.
  if (!clip) error = path + ": " + error;
  return clip;
}

std::shared_ptr<AudioClip> LoadOggClip(const std::string& path, const std::string& name,
                                       std::string& error) {
  int channels = 0, rate = 0;
  short* output = nullptr;
  // The decoder returns frames per channel, or a negative number on failure, and allocates the
  // output, which must be freed on both ways out. Freeing null does nothing.
  const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &output);
  if (frames < 0 || channels < 1 || rate < 1) {
    std::free(output);
    error = path + ": not an Ogg Vorbis file we can read";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = channels;
  clip->sampleRate = rate;
  // Widening before the multiplication keeps long multichannel sounds from overflowing int.
  clip->samples.assign(output, output + static_cast<size_t>(frames) * channels);
  clip->length = static_cast<double>(frames) / rate;
  std::free(output);
  return clip;
}

Json FieldCodec<std::shared_ptr<const AudioClip>>::Dump(const std::shared_ptr<const AudioClip>& v,
                                                        const DumpContext&) {
  // Only the name is saved, not the samples; no clip becomes null, which Load accepts.
  return v ? Json(v->name) : Json();
}

void FieldCodec<std::shared_ptr<const AudioClip>>::Load(const Json& j,
                                                        std::shared_ptr<const AudioClip>& v,
                                                        LoadContext& ctx) {
  // An error thrown further down leaves the field empty, not with its former sound.
  v.reset();
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected the name of a sound");
  auto* audio = ctx.engine.Get<AudioSystem>();
  if (!audio) throw FieldError("audio is not available");
  std::string error;
  v = audio->Clip(j.get<std::string>(), &error);
  if (!v) throw FieldError(error);
}

}  // namespace nw
