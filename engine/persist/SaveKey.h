#pragma once
// Save keys ("Settings", "Savegame_1/SaveGame") name files inside the data folder. A key is a
// relative path of plain names; anything that could reach outside the folder, or collide with
// the store's own hidden files, is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nw {

constexpr std::string_view kSaveFileExtension = ".nws";

// Why `key` is refused, or nothing when it is a good key.
std::optional<std::string> SaveKeyProblem(std::string_view key);

// The file that holds `key` under `dataDir`; nothing when the key is refused.
std::optional<std::filesystem::path> SaveKeyPath(const std::filesystem::path& dataDir, std::string_view key);

}  // namespace nw
