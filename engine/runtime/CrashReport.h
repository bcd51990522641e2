#pragma once
// What a crash leaves behind: one line naming the recording that was being made or replayed, on
// standard error and in Crash.txt in the data folder, so that the crash can be played again.
// After the line the signal takes its usual course (a core dump, the exit status).
#include <string>

namespace nw::crash {

// Catches the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) from now on.
void Install(const std::string& dataDir);
// The recording being written ("" once it is closed) and the one being played back.
void SetRecording(const std::string& path);
void SetReplaying(const std::string& path);

}  // namespace nw::crash
