#pragma once
// The store salt: random bytes made once per data folder and mixed into the key derivation, so
// that the same password gives every player a different key. Every save also carries a copy in
// its header, so losing this file never makes an existing save unreadable.
#include <filesystem>
#include <string>

#include "engine/persist/SaveCipher.h"

namespace nw {

constexpr const char* kStoreSaltFileName = ".store-salt";

enum class SaltReadResult { Ok, Missing, Damaged, Failed };

SaltReadResult ReadStoreSalt(const std::filesystem::path& file, StoreSalt& salt, std::string* error);
bool WriteStoreSalt(const std::filesystem::path& file, const StoreSalt& salt, std::string* error);

}  // namespace nw
