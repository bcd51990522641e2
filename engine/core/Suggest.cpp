/*
 * Scores names by edit distance to build the hint for an unknown name. DidYouMean asks ClosestName
 * for one near match, then adds the sorted list when it is short enough; ClosestName in turn runs
 * EditDistance against each candidate. FileNames stands apart and gathers candidates from disk.
 * Nothing is kept between calls.
 */
#include "engine/core/Suggest.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace nw {

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

size_t EditDistance(std::string_view a, std::string_view b) {
  // Optimal string alignment over three rows of the table.
  std::vector<size_t> before(b.size() + 1), prev(b.size() + 1), row(b.size() + 1);
  // Row zero: turning an empty prefix of `a` into j letters of `b` takes j inserts.
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + change});
      // A swap of neighbours costs one edit on top of the row two back, so "Brcik" is 1 from
      // "Brick" where two changes would cost 2.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // After both swaps `before` holds row i-1, `prev` row i, and `row` is old storage to
    // overwrite; that is why the result is read from `prev`.
    std::swap(before, prev);
    std::swap(prev, row);
  }
  return prev[b.size()];
}

std::string ClosestName(std::string_view name, const std::vector<std::string>& valid) {
  const size_t allowed = std::max<size_t>(2, name.size() / 3);
  std::string best;
  // Starting one above the limit lets the strict test admit a distance equal to it: 9 letters
  // allow 3 edits, 5 letters allow 2.
  size_t bestDistance = allowed + 1;
  for (const std::string& v : valid) {
    const size_t d = EditDistance(name, v);
    // Of two equally close names the first in alphabetical order wins, whatever order the names
    // came in (files are found in no particular order); an exact match is not a suggestion.
    if (v != name && (d < bestDistance || (d == bestDistance && v < best))) {
      best = v;
      bestDistance = d;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view name, std::vector<std::string> valid, std::string_view what) {
  std::string out;
  if (std::string close = ClosestName(name, valid); !close.empty()) out = "; did you mean '" + close + "'?";
  std::sort(valid.begin(), valid.end());
  // Duplicates go before the count, so a name found twice doesn't push a short list over the
  // limit. `valid` is this function's own copy, so sorting leaves the caller's list alone.
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  if (!valid.empty() && valid.size() <= kListedNames) {
    out += " (" + std::string(what) + "s:";
    for (size_t i = 0; i < valid.size(); ++i) out += (i ? ", " : " ") + valid[i];
    out += ")";
  }
  return out;
}

std::vector<std::string> FileNames(const std::vector<std::string>& folders,
                                   const std::vector<std::string>& extensions) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  for (const std::string& folder : folders) {
    std::error_code ec;
    // A folder that can't be opened ends its loop at once and the next one is tried; names already
    // found stay.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const fs::path& p = it->path();
      // The comparison is exact, so ".WAV" doesn't match ".wav".
      if (std::find(extensions.begin(), extensions.end(), p.extension().string()) == extensions.end()) continue;
      std::string name = p.lexically_relative(folder).replace_extension().generic_string();
      // Brick.wav and Brick.ogg both give "Brick", which is listed once.
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
  }
  return out;
}

}  // namespace nw
