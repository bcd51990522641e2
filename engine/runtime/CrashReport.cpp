/*
 * Keeps a ready-made line about the current recording or replay and, on a fatal signal, writes it
 * to standard error and a note file. Ordinary code composes the line under a mutex whenever a path
 * changes; the handler takes no lock and reads just the finished buffers.
 */
#include "engine/runtime/CrashReport.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include "engine/input/InputRecording.h"

namespace nw::crash {

namespace {

// The handler may only use what is safe in a signal handler: it writes text made beforehand.
// The line is kept twice, so that one can be rewritten while the other stands.
constexpr size_t kLineSize = 8192;
char lines[2][kLineSize];
std::atomic<int> current{0};
char notePath[4096];
std::mutex changing;
std::string recording, replaying;

// The caller holds `changing`, since this reads both paths and picks the spare buffer.
void Compose() {
  std::string what = recording.empty() && replaying.empty() ? "with no recording running" : "while";
  if (!replaying.empty()) what += " replaying " + replaying;
  if (!replaying.empty() && !recording.empty()) what += " and";
  if (!recording.empty()) what += " recording to " + recording;
  what += '\n';
  // The spare buffer is filled first and published by the store, so a signal arriving during the
  // copy still finds the previous line whole.
  const int next = 1 - current.load();
  std::strncpy(lines[next], what.c_str(), kLineSize - 1);
  lines[next][kLineSize - 1] = '\0';
  current.store(next);
}

void Write(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    // write() may take part of the text, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

void OnFatalSignal(int sig) {
  char head[64] = "nightwake: crashed (signal ";
  size_t at = std::strlen(head);
  char digits[12];
  int n = 0;
  // Digits come out lowest first and are copied back in reverse, without the printf family, which
  // a signal handler may not rely on.
  for (int v = sig; v > 0 || n == 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  while (n > 0) head[at++] = digits[--n];
  head[at++] = ')';
  head[at++] = ' ';
  head[at] = '\0';
  const char* line = lines[current.load()];
  Write(STDERR_FILENO, head);
  Write(STDERR_FILENO, line);
  if (notePath[0] != '\0') {
    const int fd = ::open(notePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      Write(fd, head);
      Write(fd, line);
      ::close(fd);
    }
  }
  std::raise(sig);  // the handler was reset: the signal now does what it would have done
}

}  // namespace

void Install(const std::string& dataDir) {
  {
    std::lock_guard lock(changing);
    const std::string path = dataDir + "/" + kCrashNote;
    // An empty path means no note file; a path too long for the buffer stays that way.
    notePath[0] = '\0';
    if (path.size() < sizeof notePath) std::memcpy(notePath, path.c_str(), path.size() + 1);
    Compose();
  }
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  // SA_RESETHAND restores the default action before the handler runs, so a second fault of the
  // same kind cannot loop; SA_NODEFER leaves the signal unblocked, so raise() acts at once.
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
}

void SetRecording(const std::string& path) {
  std::lock_guard lock(changing);
  recording = path;
  Compose();
}

void SetReplaying(const std::string& path) {
  std::lock_guard lock(changing);
  replaying = path;
  Compose();
}

}  // namespace nw::crash
