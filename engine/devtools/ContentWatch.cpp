/*
 * Folds the folder's state into one hash and compares it with the hash from the previous look.
 * Poll limits the rate and hands over to Changed, which takes the new hash as the baseline, so one
 * change is reported once.
 */
#include "engine/devtools/ContentWatch.h"

#include <filesystem>

namespace nw {

// folder_ must stay declared before fingerprint_, because Fingerprint reads it during
// initialisation.
ContentWatch::ContentWatch(std::string folder) : folder_(std::move(folder)), fingerprint_(Fingerprint()) {}

uint64_t ContentWatch::Fingerprint() const {
  namespace fs = std::filesystem;
  // FNV-1a over every file's path, size and write time: any edit, addition or removal moves it.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (i * 8)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    for (char c : it->path().string()) mix(static_cast<unsigned char>(c));
    mix(static_cast<uint64_t>(it->file_size(ec)));
    mix(static_cast<uint64_t>(it->last_write_time(ec).time_since_epoch().count()));
  }
  return h;
}

bool ContentWatch::Changed() {
  const uint64_t now = Fingerprint();
  const bool changed = now != fingerprint_;
  fingerprint_ = now;
  return changed;
}

bool ContentWatch::Poll(double nowSeconds) {
  // lastLook_ starts at 0, so a clock that starts at 0 gets its first look at one second.
  if (nowSeconds - lastLook_ < kInterval) return false;
  lastLook_ = nowSeconds;
  return Changed();
}

}  // namespace nw
