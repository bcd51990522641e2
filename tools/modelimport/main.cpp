// nightwake_modelimport LIST CATALOG_DIR OUT_DIR [--markdown]
// Imports the models LIST names from the furniture catalogs in CATALOG_DIR (<catalog>.sh3f) into
// OUT_DIR for the game. A missing catalog is not an error: its models become plain boxes and
// OUT_DIR/MISSING.txt holds the one line the game logs about it. A model that cannot be imported
// is: the message names it and the program exits 1. --markdown prints the README's credits table.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/modelimport/Output.h"

using namespace nw::modelimport;

namespace {
struct Totals {
  std::mutex mutex;
  std::vector<std::string> errors, warnings;
  size_t sourceTriangles = 0, triangles = 0, pictureBytes = 0;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: nightwake_modelimport LIST CATALOG_DIR OUT_DIR [--markdown]\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const std::string listPath = argv[1], catalogDir = argv[2], outDir = argv[3];
  const bool markdown = argc > 4 && std::string(argv[4]) == "--markdown";
  std::ifstream listFile(listPath);
  std::stringstream text;
  text << listFile.rdbuf();
  std::vector<ListedModel> items;
  std::string error;
  if (!listFile || !ParseModelList(text.str(), listPath, items, error)) {
    std::fprintf(stderr, "nightwake_modelimport: %s\n", listFile ? error.c_str() : (listPath + ": cannot read").c_str());
    return 1;
  }

  // Which catalogs there are; the first missing one is what the game reports.
  std::map<std::string, bool> present;
  std::string missing;
  for (const ListedModel& s : items) {
    const std::string path = catalogDir + "/" + s.catalog + ".sh3f";
    present[s.catalog] = std::filesystem::exists(path);
    if (!present[s.catalog] && missing.empty()) missing = path;
  }

  Totals totals;
  std::atomic<size_t> next{0};
  auto work = [&] {
    std::map<std::string, std::unique_ptr<Catalog>> open;  // a ZIP is read by one thread only
    for (size_t i; (i = next++) < items.size();) {
      const ListedModel& item = items[i];
      std::string err;
      bool ok;
      ImportedModel model;
      if (!present[item.catalog]) {
        ok = WriteStandIn(outDir, item, err);
      } else {
        auto& catalog = open[item.catalog];
        if (!catalog) catalog = Catalog::Open(catalogDir + "/" + item.catalog + ".sh3f", err);
        ok = catalog && ImportModel(*catalog, item, model, err) && WriteModel(outDir, item, model, err);
      }
      std::lock_guard lock(totals.mutex);
      if (!ok) totals.errors.push_back(err);
      totals.warnings.insert(totals.warnings.end(), model.warnings.begin(), model.warnings.end());
      totals.sourceTriangles += model.sourceTriangles;
      totals.triangles += model.mesh.triangleCount();
      for (const ImportedMaterial& m : model.materials) totals.pictureBytes += m.texture.rgba.size();
    }
  };
  std::vector<std::thread> threads;
  const unsigned count = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  for (const std::string& w : totals.warnings) std::fprintf(stderr, "nightwake_modelimport: warning: %s\n", w.c_str());
  for (const std::string& e : totals.errors) std::fprintf(stderr, "nightwake_modelimport: %s\n", e.c_str());
  if (!totals.errors.empty()) return 1;

  std::vector<std::unique_ptr<Catalog>> catalogs;
  std::vector<const Catalog*> used;
  for (const auto& [name, here] : present) {
    if (!here) continue;
    if (auto c = Catalog::Open(catalogDir + "/" + name + ".sh3f", error)) {
      used.push_back(c.get());
      catalogs.push_back(std::move(c));
    }
  }
  const std::vector<Credit> credits = CreditsOf(items, used);
  if (markdown) std::fputs(CreditsMarkdown(credits).c_str(), stdout);
  const std::string note = missing.empty() ? std::string()
                                           : "Furniture: the Debian package sweethome3d-furniture is not installed (no " +
                                                 missing + "); the furniture is drawn as boxes\n";
  if (!WriteFile(outDir + "/CREDITS.txt", CreditsText(credits), error) ||
      (!note.empty() && !WriteFile(outDir + "/MISSING.txt", note, error))) {
    std::fprintf(stderr, "nightwake_modelimport: %s\n", error.c_str());
    return 1;
  }
  if (note.empty()) std::filesystem::remove(outDir + "/MISSING.txt");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "nightwake_modelimport: %zu models, %zu triangles from %zu, %.1f MB of pictures, %.1f s\n",
               items.size(), totals.triangles, totals.sourceTriangles, static_cast<double>(totals.pictureBytes) / 1e6,
               seconds);
  return 0;
}
