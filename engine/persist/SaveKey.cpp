#include "engine/persist/SaveKey.h"

namespace nw {

namespace {
constexpr size_t kMaxKeyLength = 200;
}

std::optional<std::string> SaveKeyProblem(std::string_view key) {
  if (key.empty()) return "the key is empty";
  if (key.size() > kMaxKeyLength) return "the key is too long";
  if (key.front() == '/') return "the key is an absolute path";
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) return "the key holds a control character";
    if (c == '\\') return "the key holds a backslash";
    if (c == ':') return "the key holds a colon";
  }
  size_t start = 0;
  while (true) {
    size_t slash = key.find('/', start);
    std::string_view part = key.substr(start, slash == std::string_view::npos ? key.size() - start : slash - start);
    if (part.empty()) return "the key has an empty part";
    if (part == "." || part == "..") return "the key climbs out of the data folder";
    // Names starting with a dot belong to the store itself (its salt and half-written files).
    if (part.front() == '.') return "a part of the key starts with a dot";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> SaveKeyPath(const std::filesystem::path& dataDir, std::string_view key) {
  if (SaveKeyProblem(key)) return std::nullopt;
  std::filesystem::path path = dataDir;
  path /= std::string(key) + std::string(kSaveFileExtension);
  return path;
}

}  // namespace nw
