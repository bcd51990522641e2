// A crash leaves one line naming the recording that was running, on standard error and in the
// data folder's Crash.txt, and then dies of its signal as it would have without the report.
#include "engine/runtime/CrashReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nw {
namespace {

namespace fs = std::filesystem;

TEST(CrashReport, ACrashNamesTheRecordingThatWasRunning) {
  const fs::path dir = fs::temp_directory_path() / ("nightwake-crash-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    const char* recording;
    const char* replaying;
    int signal;
    const char* line;
  } cases[] = {
      {"/data/Recordings/2026-12-24_17-05-09.nwrec", "", SIGSEGV,
       "nightwake: crashed (signal 11) while recording to /data/Recordings/2026-12-24_17-05-09.nwrec"},
      {"again.nwrec", "story.nwrec", SIGABRT,
       "nightwake: crashed (signal 6) while replaying story.nwrec and recording to again.nwrec"},
      {"", "", SIGFPE, "nightwake: crashed (signal 8) with no recording running"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(dir / "Crash.txt");
    auto crash = [&] {
      crash::Install(dir.string());
      crash::SetRecording("an earlier one.nwrec");  // replaced by the one running at the crash
      crash::SetRecording(c.recording);
      crash::SetReplaying(c.replaying);
      std::raise(c.signal);
    };
    EXPECT_EXIT(crash(), testing::KilledBySignal(c.signal), testing::HasSubstr(c.line));
    std::ifstream note(dir / "Crash.txt");
    std::stringstream text;
    text << note.rdbuf();
    EXPECT_EQ(text.str(), std::string(c.line) + "\n");
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace nw
