/*
 * Opens a zip of furniture models and turns its properties text into a list of entries. Opening
 * reads and parses that text once; the archive then stays open, so that model files can be read
 * from it on demand by the paths in the entries. The catalog owns the archive handle and closes it
 * when destroyed. Failures come back as null or an empty optional, with a message only from
 * opening.
 */
#include "tools/modelimport/Catalog.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace nw::modelimport {

namespace {
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One logical line's key or value: escapes resolved, Latin-1 bytes made UTF-8.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // A backslash with nothing after it is kept as a plain character.
    if (c != '\\' || i + 1 == s.size()) {
      AppendUtf8(out, c);
      continue;
    }
    const char e = s[++i];
    // Needs four characters after the u; with fewer, the escape falls through and yields just the
    // letter.
    if (e == 'u' && i + 4 < s.size()) {
      AppendUtf8(out, static_cast<unsigned>(std::strtoul(s.substr(i + 1, 4).c_str(), nullptr, 16)));
      i += 4;
    } else {
      out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    }
  }
  return out;
}

// Stripping \r lets files with Windows line ends parse the same way. Text of nothing but blanks
// gives an empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\f\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\f\r") - a + 1);
}

// A missing key and text that is not a number both give 0.
float Number(const std::map<std::string, std::string>& p, const std::string& key) {
  auto it = p.find(key);
  return it == p.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}
}  // namespace

std::map<std::string, std::string> ParseProperties(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string raw, line;
  while (std::getline(in, raw)) {
    raw = Trim(raw);
    // Blank lines and comments are skipped only between logical lines; a continuation that starts
    // with # is data.
    if (line.empty() && (raw.empty() || raw[0] == '#' || raw[0] == '!')) continue;
    // A line ending in an odd number of backslashes goes on on the next one.
    size_t slashes = 0;
    while (slashes < raw.size() && raw[raw.size() - 1 - slashes] == '\\') ++slashes;
    // An even number is a run of escaped backslashes, which ends the line as usual.
    if (slashes % 2 == 1) {
      line += raw.substr(0, raw.size() - 1);
      continue;
    }
    line += raw;
    // Finds the first separator that is not escaped, stepping over a backslash and its partner
    // together: a\:b=c splits at the equals sign. Escapes are resolved only after the split, or
    // that colon would look like a separator. Without a separator the whole line is a key with an
    // empty value.
    size_t sep = 0;
    while (sep < line.size() && line[sep] != '=' && line[sep] != ':') sep += line[sep] == '\\' ? 2 : 1;
    const std::string key = Unescape(Trim(line.substr(0, sep)));
    const std::string value = sep < line.size() ? Unescape(Trim(line.substr(sep + 1))) : std::string();
    // A repeated key keeps its last value.
    if (!key.empty()) out[key] = value;
    line.clear();
  }
  return out;
}

Catalog::~Catalog() {
  if (zip_) zip_close(zip_);
}

std::unique_ptr<Catalog> Catalog::Open(const std::string& path, std::string& error) {
  int code = 0;
  zip* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!z) {
    zip_error_t e;
    // The code alone has no text, so a temporary error object supplies it. The message is copied
    // before that object is released.
    zip_error_init_with_code(&e, code);
    error = path + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    return nullptr;
  }
  std::unique_ptr<Catalog> c(new Catalog);
  c->path_ = path;
  // From here the catalog owns the archive, so the early return below closes it too.
  c->zip_ = z;
  const auto text = c->Read("PluginFurnitureCatalog.properties");
  if (!text) {
    error = path + ": no PluginFurnitureCatalog.properties in it";
    return nullptr;
  }
  const auto props = ParseProperties(*text);
  auto get = [&](const std::string& key) {
    auto it = props.find(key);
    return it == props.end() ? std::string() : it->second;
  };
  c->name_ = get("name");
  c->license_ = get("license");
  // The id keys decide which models exist: "id#12" adds 12, and a number without an id is ignored.
  std::vector<long> numbers;  // the models' numbers, which may skip a removed one
  for (const auto& [key, value] : props)
    if (key.rfind("id#", 0) == 0) numbers.push_back(std::strtol(key.c_str() + 3, nullptr, 10));
  // The map is in text order, with "id#10" before "id#2"; sorting restores the numeric order.
  std::sort(numbers.begin(), numbers.end());
  for (long n : numbers) {
    const std::string k = std::string("#").append(std::to_string(n));
    CatalogEntry e;
    e.id = get("id" + k);
    e.name = get("name" + k);
    e.creator = get("creator" + k);
    e.category = get("category" + k);
    e.model = get("model" + k);
    e.width = Number(props, "width" + k);
    e.depth = Number(props, "depth" + k);
    e.height = Number(props, "height" + k);
    std::istringstream rot(get("modelRotation" + k));
    for (float v; rot >> v;) e.modelRotation.push_back(v);
    // Keeps either all nine values or none, so users need only test for empty.
    if (e.modelRotation.size() != 9) e.modelRotation.clear();
    c->entries_.push_back(std::move(e));
  }
  return c;
}

// Goes by the licence's wording: the match is case-sensitive and looks for the one word anywhere
// in the text.
bool Catalog::needsAttribution() const { return license_.find("Attribution") != std::string::npos; }

std::string Catalog::licenseName() const {
  if (!needsAttribution()) return "CC0";
  return license_.find("United States") != std::string::npos ? "CC BY 3.0 US" : "CC BY 3.0";
}

// Gives the first match, or null. The pointer leads into the catalog's own list, so it must not
// outlive the catalog.
const CatalogEntry* Catalog::Find(const std::string& id) const {
  for (const CatalogEntry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

std::optional<std::string> Catalog::Read(const std::string& path) const {
  // One leading slash is dropped, so "/a/b.obj" finds the entry "a/b.obj".
  const std::string inner = !path.empty() && path[0] == '/' ? path.substr(1) : path;
  zip_stat_t st;
  // The size has to be known, because the buffer is allocated from it in one go.
  if (zip_stat(zip_, inner.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  zip_file_t* f = zip_fopen(zip_, inner.c_str(), 0);
  if (!f) return std::nullopt;
  std::string bytes(static_cast<size_t>(st.size), '\0');
  const zip_int64_t got = bytes.empty() ? 0 : zip_fread(f, bytes.data(), st.size);
  zip_fclose(f);
  // A failed or short read gives nothing, never part of a file.
  if (got != static_cast<zip_int64_t>(st.size)) return std::nullopt;
  return bytes;
}

std::vector<std::string> Catalog::Files() const {
  std::vector<std::string> out;
  const zip_int64_t n = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0)) out.emplace_back(name);
  return out;
}

}  // namespace nw::modelimport
