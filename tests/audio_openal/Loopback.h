#pragma once
// An OpenAL backend on OpenAL Soft's loopback device: nothing reaches a sound card, and every
// sample the game would have heard is rendered on demand, so tests can measure what plays.
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenALBackend.h"

namespace nw::testing_audio {

inline constexpr int kRate = 44100;
inline constexpr double kSineAmplitude = 16000.0 / 32768;  // of every clip Sine() makes

// Rendered stereo output, split by channel.
struct Output {
  std::vector<float> left, right;

  static double Rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / double(x.size()));
  }
  double leftRms() const { return Rms(left); }
  double rightRms() const { return Rms(right); }
  double rms() const { return std::sqrt((leftRms() * leftRms() + rightRms() * rightRms()) / 2); }
  // Amplitude of the sine at `hz`, averaged over the two channels (a single-bin Fourier transform).
  double Tone(double hz) const {
    double s = 0, c = 0;
    for (size_t i = 0; i < left.size(); ++i) {
      const double phase = 2 * std::numbers::pi * hz * double(i) / kRate;
      const double v = double(left[i]) + right[i];
      s += v * std::sin(phase);
      c += v * std::cos(phase);
    }
    return left.empty() ? 0 : std::hypot(s, c) / double(left.size());
  }
};

// A mono (or, with `stereoLeftOnly`, a stereo clip sounding in its left channel only) sine.
inline std::shared_ptr<AudioClip> Sine(const std::string& name, double hz, double seconds,
                                       bool stereoLeftOnly = false) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->channels = stereoLeftOnly ? 2 : 1;
  const int frames = int(std::lround(seconds * kRate));
  clip->length = double(frames) / kRate;
  for (int i = 0; i < frames; ++i) {
    const auto v = int16_t(std::lround(32768 * kSineAmplitude * std::sin(2 * std::numbers::pi * hz * i / kRate)));
    clip->samples.push_back(v);
    if (stereoLeftOnly) clip->samples.push_back(0);
  }
  return clip;
}

class LoopbackTest : public testing::Test {
 protected:
  void SetUp() override {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) GTEST_SKIP() << "OpenAL Soft's loopback device is not available here";
    render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    // Plain stereo panning without head-related filters or a limiter, so levels can be compared.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            kRate,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                 0};
    std::string error;
    backendOwner_ = OpenALBackend::Create(device, attributes, error);
    if (!backendOwner_) GTEST_SKIP() << "no context on the loopback device: " << error;
    backend_ = backendOwner_.get();
    backend_->SetListener(Vec3{0.0f}, math::Identity(), 1);
  }

  // The next `seconds` of output; the backend's clock moves on by as much, as a frame of that
  // length would move it (the audio system does that once it holds the backend).
  Output Render(double seconds) {
    const int frames = int(std::lround(seconds * kRate));
    std::vector<float> interleaved(size_t(frames) * 2);
    render_(backend_->device(), interleaved.data(), frames);
    if (backendOwner_) backend_->Advance(seconds);
    Output out;
    for (int i = 0; i < frames; ++i) {
      out.left.push_back(interleaved[size_t(i) * 2]);
      out.right.push_back(interleaved[size_t(i) * 2 + 1]);
    }
    return out;
  }

  // Hands the backend to an audio system, which moves its clock on; the test keeps using it
  // through backend().
  std::unique_ptr<AudioBackend> TakeBackend() { return std::move(backendOwner_); }
  OpenALBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<OpenALBackend> backendOwner_;
  OpenALBackend* backend_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

}  // namespace nw::testing_audio
