/*
 * Replaces files and folders so that others find either the old content or the new, never a
 * mixture. New content is prepared under a hidden name beside the target, renamed into place, and
 * the parent folder is flushed last. An interrupted run can leave such hidden entries behind; the
 * two RemoveStale functions find them by prefix and name length. The fault hook lets a caller make
 * a chosen stage fail with an errno value.
 */
#include "engine/persist/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/FileKind.h"

namespace nw {
namespace {

// Returns false in every case, so callers can report and return in one statement; `error` may be
// null.
bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

// 0 means carry on; any other value is treated as the errno of a failed stage.
int Inject(const WriteFaultHook& fault, WriteStage stage) { return fault ? fault(stage) : 0; }

}  // namespace

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open folder " + folder.string(), errno);
  int rc = ::fsync(fd);
  // Saved at once, because close may overwrite errno.
  int err = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; the rename has still happened.
  if (rc != 0 && err != EINVAL && err != ENOTSUP) return Fail(error, "cannot flush folder " + folder.string(), err);
  return true;
}

namespace {

// A folder named slot1 gives ".slot1.new-", to which mkdtemp's six characters are added.
std::string StagingPrefix(const std::filesystem::path& folder) { return "." + folder.filename().string() + ".new-"; }

// write may take fewer bytes than asked: if it takes 4 of 10, the next call starts at byte 4 with
// 6 to go.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the caller's message, and
      // returning keeps the loop from spinning.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Appended, not "." + string: GCC 12 warns falsely (-Wrestrict) about that at -O3.
std::string TemporaryPrefix(const std::filesystem::path& path) {
  return std::string(".").append(path.filename().string()).append(".tmp-");
}

// Works from the top down. If only a exists, a/b/c first creates a/b and flushes a, then creates c
// and flushes a/b, so each new entry is on disk before anything is put inside it.
bool EnsureFolder(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !EnsureFolder(parent, error)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return Fail(error, "cannot create folder " + folder.string(), errno);
  return parent.empty() || SyncFolder(parent, error);
}

// False does not always mean the old content is still there: if only the last folder flush fails,
// the new file is already in place. The file also takes on mkstemp's owner-only permissions,
// whatever the old one had.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                         const WriteFaultHook& fault) {
  const std::filesystem::path folder = path.parent_path();
  // The same folder means the same file system, which rename requires. mkstemp overwrites the X
  // characters, so temp then holds the real name.
  std::string temp = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(error, "cannot create a file in " + folder.string(), errno);
  auto abandon = [&](const std::string& what, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, what, err);
  };
  if (int err = Inject(fault, WriteStage::Write)) return abandon("cannot write " + temp, err);
  if (!WriteAll(fd, bytes)) return abandon("cannot write " + temp, errno);
  if (int err = Inject(fault, WriteStage::Sync)) return abandon("cannot flush " + temp, err);
  // Has to come before the rename, or a power cut could leave the final name on a file whose data
  // never reached the disk.
  if (::fsync(fd) != 0) return abandon("cannot flush " + temp, errno);
  // close reports late write errors on some file systems; a file that failed to close is not trusted.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return Fail(error, "cannot close " + temp, err);
  }
  int err = Inject(fault, WriteStage::Rename);
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Fail(error, "cannot replace " + path.string(), err);
  }
  // The new content is in place; flushing the folder makes the rename itself survive a power cut.
  if (int e = Inject(fault, WriteStage::SyncFolder)) return Fail(error, "cannot flush folder " + folder.string(), e);
  return SyncFolder(folder, error);
}

// A file that is already gone counts as success, so the call can be repeated.
bool RemoveFileDurably(const std::filesystem::path& path, std::string* error) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    return Fail(error, "cannot remove " + path.string(), errno);
  }
  return SyncFolder(path.parent_path(), error);
}

// `out` holds data only with Ok, and is empty then too for an empty file. Missing and TooLarge
// leave `error` untouched.
ReadResult ReadWholeFile(const std::filesystem::path& path, size_t maxSize, std::vector<uint8_t>& out,
                         std::string* error) {
  out.clear();
  // Not followed: a link; not waited on: a named pipe with no writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return ReadResult::Missing;
    if (err == ELOOP) {
      if (error) *error = "it is a symbolic link, not a file";
      return ReadResult::Failed;
    }
    Fail(error, "cannot open the file", err);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = "it " + NotAFileReason(st.st_mode);
    return ReadResult::Failed;
  }
  // Checked before the buffer is sized, so an oversized file costs no memory; exactly maxSize is
  // still accepted.
  if (static_cast<uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  int err = errno;
  ::close(fd);
  // A file that shrank after fstat ends the loop early and fails here; one that grew is read only
  // up to the size first seen.
  if (done != out.size()) {
    out.clear();
    Fail(error, "cannot read the file", err);
    return ReadResult::Failed;
  }
  return ReadResult::Ok;
}

bool MakeStagingFolder(const std::filesystem::path& folder, std::filesystem::path& staged, std::string* error) {
  std::string name = (folder.parent_path() / (StagingPrefix(folder) + "XXXXXX")).string();
  if (!::mkdtemp(name.data())) return Fail(error, "cannot create a folder beside " + folder.string(), errno);
  staged = name;
  return true;
}

// Flushes only the parent folder, so the files inside `staged` must already be flushed by the
// caller. On failure `staged` is deleted and the old folder stays.
bool SwapFolderIn(const std::filesystem::path& staged, const std::filesystem::path& folder, std::string* error,
                  const WriteFaultHook& fault) {
  int err = Inject(fault, WriteStage::Swap);
  if (err == 0) {
    // The exchange swaps both names in one step, so there is no moment without a folder at the
    // target.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0) {
      err = errno;
      // Nothing there yet: the staged folder simply becomes it.
      if (err == ENOENT && ::rename(staged.c_str(), folder.c_str()) == 0) err = 0;
    }
  }
  if (err != 0) {
    std::error_code ignored;
    std::filesystem::remove_all(staged, ignored);
    return Fail(error, "cannot put the new " + folder.filename().string() + " in place", err);
  }
  // `staged` now holds the old content (or nothing); the new one is in place either way.
  std::error_code ignored;
  std::filesystem::remove_all(staged, ignored);
  return SyncFolder(folder.parent_path(), error);
}

// Must not run while a new version of the same folder is being staged, since that one matches too.
void RemoveStaleStagingFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::string prefix = StagingPrefix(folder);
  for (std::filesystem::directory_iterator it(folder.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The 6 stands for the characters mkdtemp filled in: ".slot1.new-" has 11, so only names of 17
    // match. Links are left alone.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && !it->is_symlink()) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
}

// The same match for single files, with the same need that no write to `path` is under way. A
// folder that cannot be listed sets ec, and the loop ends quietly.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  std::error_code ec;
  const std::string prefix = TemporaryPrefix(path);
  for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace nw
