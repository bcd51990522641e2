/*
 * Builds CLI11 validators, which accept a text by returning an empty string and refuse it by
 * returning the message.
 */
#include "app/OptionChecks.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace nw::options {

CLI::Validator FiniteIn(double lo, double hi) {
  const std::string range = ShortNumber(lo) + " to " + ShortNumber(hi);
  return CLI::Validator(
      [lo, hi, range](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // Empty text needs its own test, since `end` would point at the terminator there too.
        // "10s" stops at the "s".
        if (text.empty() || *end != '\0') return "expected a number, found '" + text + "'";
        // NaN passes both comparisons, hence isfinite.
        if (!std::isfinite(v) || v < lo || v > hi) return "expected a number from " + range + ", found " + text;
        return "";
      },
      "NUMBER in " + range);
}

CLI::Validator NotEmpty() {
  return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                        "TEXT");
}

}  // namespace nw::options
