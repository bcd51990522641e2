#pragma once
// Files that are replaced whole or not at all. A new content goes to a temporary file beside the
// old one, is flushed to the disk and then renamed over it, so a crash, a kill, a failed write or
// a full disk at any moment leaves either the old file or the new one, never a mix.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace nw {

enum class WriteStage { Write, Sync, Rename, SyncFolder, Swap };

// Called before each stage of a write. A non-zero errno value makes the stage fail as the system
// would have failed it; tests use it to play full disks and crashes.
using WriteFaultHook = std::function<int(WriteStage)>;

// Creates `folder` and any missing parents, flushing each new entry into its parent.
bool EnsureFolder(const std::filesystem::path& folder, std::string* error);

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         std::string* error, const WriteFaultHook& fault = {});

// Files that are written together are staged in a fresh folder beside `folder`, flushed, and then
// put in its place in one step (Linux's renameat2 with RENAME_EXCHANGE), so that a kill at any
// moment leaves the folder all old or all new. `staged` receives the staging folder's path.
bool MakeStagingFolder(const std::filesystem::path& folder, std::filesystem::path& staged, std::string* error);
// Puts `staged` in the place of `folder` and removes what was there; flushes the parent.
bool SwapFolderIn(const std::filesystem::path& staged, const std::filesystem::path& folder, std::string* error,
                  const WriteFaultHook& fault = {});
// Removes staging folders of `folder` that a killed write left behind.
void RemoveStaleStagingFolders(const std::filesystem::path& folder);
bool SyncFolder(const std::filesystem::path& folder, std::string* error);

// Removes `path` and flushes its folder; true also when there was nothing to remove.
bool RemoveFileDurably(const std::filesystem::path& path, std::string* error);

enum class ReadResult { Ok, Missing, TooLarge, Failed };
ReadResult ReadWholeFile(const std::filesystem::path& path, size_t maxSize, std::vector<uint8_t>& out,
                         std::string* error);

// The prefix of the temporary files that WriteFileAtomically leaves behind when it is killed.
std::string TemporaryPrefix(const std::filesystem::path& path);

// Removes temporary files a killed write of `path` left behind.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace nw
