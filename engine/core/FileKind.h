#pragma once
// What a path names when it is not the plain file a scene, a prefab, an input script or a save
// must be: reading a named pipe or a device would wait for ever, a folder or a link is not ours.
#include <sys/types.h>

#include <optional>
#include <string>

namespace nw {

// "is a named pipe, not a file", "is a folder, not a file", ... for a mode that is not a regular file.
std::string NotAFileReason(mode_t mode);

// Why `path` (links followed) cannot be read as a data file, or nothing for a regular file.
std::optional<std::string> NotARegularFile(const std::string& path);

}  // namespace nw
