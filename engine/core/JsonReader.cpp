#include "engine/core/JsonReader.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace nw {

namespace {

// Walks the text for the parser and remembers how far it has read, so that what the parser
// reports (a key, a number) can be given a place in the file.
struct TrackedChars {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* at;
  const char** furthest;
  reference operator*() const { return *at; }
  TrackedChars& operator++() {
    *furthest = ++at;
    return *this;
  }
  TrackedChars operator++(int) {
    TrackedChars before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedChars& o) const { return at == o.at; }
};

struct Refused {
  std::string what;
};

std::string Place(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const size_t column = lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<Json> ReadJsonStrict(std::string_view text, const std::string& label, std::string& error) {
  const char* furthest = text.data();
  std::vector<std::set<std::string>> keys;  // the keys seen so far in each open object
  const auto check = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    if (event == E::object_start || event == E::array_start) {
      if (depth >= kMaxJsonDepth)
        throw Refused{"nested deeper than " + std::to_string(kMaxJsonDepth) + " lists and objects"};
      if (event == E::object_start) keys.emplace_back();
    } else if (event == E::object_end) {
      keys.pop_back();
    } else if (event == E::key) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!keys.back().insert(key).second) throw Refused{"key '" + key + "' appears twice in one object"};
    }
    return true;
  };
  const auto fail = [&](const std::string& what) {
    error = EscapeControls(label + ": " + Place(text, static_cast<size_t>(furthest - text.data())) + ": " + what);
    return std::nullopt;
  };
  try {
    const TrackedChars begin{text.data(), &furthest}, end{text.data() + text.size(), &furthest};
    return Json::parse(begin, end, check, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Refused& r) {
    return fail(r.what);
  } catch (const Json::out_of_range&) {
    return fail("a number too large to read");
  } catch (const Json::parse_error& e) {
    // The library's text ends in the reason ("syntax error while parsing value - ...").
    std::string what = e.what();
    if (const size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    furthest = text.data() + std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
    return fail(what);
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
}

}  // namespace nw
