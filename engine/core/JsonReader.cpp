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

// Builds the document as the library's own reader does and refuses what a scene file must not
// hold. (The library's filtering reader searches the whole enclosing list each time an object
// ends, which makes a scene of ten thousand objects take a hundred times as long as one of a
// thousand.)
class StrictReader : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;
  explicit StrictReader(Json& out) : Base(out, /*allow_exceptions=*/true) {}

  bool start_object(std::size_t size) {
    Open();
    keys_.emplace_back();
    return Base::start_object(size);
  }
  bool end_object() {
    keys_.pop_back();
    --depth_;
    return Base::end_object();
  }
  bool start_array(std::size_t size) {
    Open();
    return Base::start_array(size);
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  bool key(std::string& k) {
    if (!keys_.back().insert(k).second) throw Refused{"key '" + k + "' appears twice in one object"};
    return Base::key(k);
  }

 private:
  void Open() {
    if (depth_++ >= kMaxJsonDepth)
      throw Refused{"nested deeper than " + std::to_string(kMaxJsonDepth) + " lists and objects"};
  }
  int depth_ = 0;
  std::vector<std::set<std::string>> keys_;  // the keys seen so far in each open object
};

}  // namespace

std::optional<Json> ReadJsonStrict(std::string_view text, const std::string& label, std::string& error) {
  const char* furthest = text.data();
  const auto fail = [&](const std::string& what) {
    error = EscapeControls(label + ": " + Place(text, static_cast<size_t>(furthest - text.data())) + ": " + what);
    return std::nullopt;
  };
  try {
    const TrackedChars begin{text.data(), &furthest}, end{text.data() + text.size(), &furthest};
    Json doc;
    StrictReader reader(doc);
    Json::sax_parse(begin, end, &reader, nlohmann::detail::input_format_t::json, /*strict=*/true,
                    /*ignore_comments=*/true);
    return doc;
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
