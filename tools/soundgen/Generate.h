#pragma once
// Turns the clip table into finished sound: renders each recipe, fits it to its length, makes
// loops seamless, sets the level, and writes the WAV files.

#include <filesystem>
#include <string>

#include "tools/soundgen/ClipTable.h"

namespace nightwake::soundgen {

// Frames a clip of the table has once finished.
std::size_t ClipFrames(const ClipSpec& clip);
// Renders and finishes one clip; the same clip always gives the same samples.
Channels RenderClip(const ClipSpec& clip);
// Writes every clip as <folder>/<name>.wav, creating the folder. Returns an error message, or
// an empty string when every file was written.
std::string WriteAllClips(const std::filesystem::path& folder);

}  // namespace nightwake::soundgen
