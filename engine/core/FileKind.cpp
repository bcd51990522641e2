/*
 * Tells whether a path leads to a regular file and, if not, gives the reason as a phrase to follow
 * the path in a message.
 */
#include "engine/core/FileKind.h"

#include <sys/stat.h>

namespace nw {

std::string NotAFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISLNK(mode)) return "is a symbolic link, not a file";
  return "is not a regular file";
}

std::optional<std::string> NotARegularFile(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file passes and a dangling one ends here.
  if (::stat(path.c_str(), &st) != 0) return "does not exist or cannot be read";
  if (S_ISREG(st.st_mode)) return std::nullopt;
  return NotAFileReason(st.st_mode);
}

}  // namespace nw
