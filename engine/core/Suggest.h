#pragma once
// Help for a misspelt name in a message: the valid name it was probably meant to be, and the
// valid names themselves when there are few enough to read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

// Up to this many valid names are listed in a message.
inline constexpr size_t kListedNames = 12;

// Edits (insert, delete, change, swap of neighbours) from `a` to `b`; a change of letter case
// alone counts as no edit.
size_t EditDistance(std::string_view a, std::string_view b);

// The valid name closest to `name` when it is close enough to be a slip of the keyboard (a third
// of its letters, at least two edits for short names; a name that differs only in letter case
// always is); "" otherwise.
std::string ClosestName(std::string_view name, const std::vector<std::string>& valid);

// What to append to "unknown <what> 'name'": "; did you mean 'X'?" when one is close, then, when
// there are at most kListedNames valid names, " (<what>s: a, b, c)"; "" when neither applies.
std::string DidYouMean(std::string_view name, std::vector<std::string> valid, std::string_view what);

// The names of the files with one of `extensions` (".wav") under `folders`, as paths below their
// folder without the extension ("Surfaces/Brick"): what a misspelt asset name could have meant.
std::vector<std::string> FileNames(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& extensions);

}  // namespace nw
