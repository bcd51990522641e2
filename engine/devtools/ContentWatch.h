#pragma once
// Notices that a file under a folder was written, added or removed, by comparing the names, sizes
// and write times of every file there; looked at no more than once a second, so watching costs
// nothing a player would notice.
#include <cstdint>
#include <string>

namespace nw {

class ContentWatch {
 public:
  static constexpr double kInterval = 1.0;  // seconds between looks

  // The folder as it stands now is the starting point.
  explicit ContentWatch(std::string folder);

  // True once for each look (at most one a kInterval of `nowSeconds`) that finds the folder
  // changed since the look before.
  bool Poll(double nowSeconds);
  // Looks now.
  bool Changed();

 private:
  uint64_t Fingerprint() const;
  std::string folder_;
  uint64_t fingerprint_;
  double lastLook_ = 0;
};

}  // namespace nw
