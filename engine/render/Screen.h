#pragma once
// The game window's resolution and the device's sleep timeout. The window backend applies what
// is set here; without a window the values simply stand, so reading back gives what was set.
#include <cstdint>

namespace nw {

struct Resolution {
  int width = 1920;
  int height = 1080;
  int refreshRate = 60;
};

class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int width() const { return current_.width; }
  int height() const { return current_.height; }
  Resolution currentResolution() const { return current_; }
  bool fullScreen() const { return fullScreen_; }
  // Sizes below one pixel are raised to one; a refresh rate of 0 keeps the current one.
  void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
  float aspect() const { return static_cast<float>(current_.width) / static_cast<float>(current_.height); }

  int sleepTimeout = kSystemSetting;
  // Changes each time the resolution is set, so the backend knows to resize.
  uint64_t version() const { return version_; }

 private:
  Resolution current_;
  bool fullScreen_ = true;
  uint64_t version_ = 0;
};

}  // namespace nw
