#pragma once
// A sound: 16-bit samples, interleaved by channel, with its length in seconds. Clips come from
// content/sounds/<name>.wav or .ogg (or any folder on the audio search path), or are made in
// code; a clip made in code may carry no samples at all and still has a length, which is all
// the silent backend needs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace nw {

struct AudioClip {
  std::string name;
  double length = 0;  // seconds
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // channels × frames, interleaved
};

// Null with the reason in `error` when the file is missing, unreadable or not a sound we read.
std::shared_ptr<AudioClip> LoadWavClip(const std::string& path, const std::string& name,
                                       std::string& error);
std::shared_ptr<AudioClip> LoadOggClip(const std::string& path, const std::string& name,
                                       std::string& error);
// Parses a WAV file held in memory (PCM 8, 16, 24 or 32 bit, or 32-bit float).
std::shared_ptr<AudioClip> ParseWav(const std::vector<uint8_t>& bytes, const std::string& name,
                                    std::string& error);

// Clip fields in scene files name a sound; a name that no folder holds refuses the scene.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static void Load(const Json& j, std::shared_ptr<const AudioClip>& v, LoadContext& ctx);
  static Json Dump(const std::shared_ptr<const AudioClip>& v, const DumpContext&);
  static std::string TypeName() { return "sound name"; }
};

}  // namespace nw
