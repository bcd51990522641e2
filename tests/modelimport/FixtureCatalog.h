#pragma once
// A furniture catalog made by the test: a ZIP with a properties file and the models' files.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace nw::modelimport::testing {

// Writes `files` (path inside the ZIP -> bytes) as a ZIP at `path`.
inline bool WriteZip(const std::string& path, const std::map<std::string, std::string>& files) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto& [name, bytes] : files) {
    // libzip reads the buffer when the archive closes: keep a copy alive until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(src);
      zip_discard(z);
      return false;
    }
  }
  return zip_close(z) == 0;
}

struct TempFolder {
  std::string path;
  TempFolder() {
    char tmpl[] = "/tmp/nw-modelimport-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace nw::modelimport::testing
