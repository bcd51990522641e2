/*
 * Flattens the scene's object tree into rows, each parent directly before its children, with depth
 * for indentation. Walk skips an unlisted object together with everything below it. Rows hold
 * plain pointers, so they are good only while the objects exist.
 */
#include "engine/devtools/SceneOutline.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace nw {

namespace {
bool Listed(const GameObject& g) { return g.live() && !g.destroyPending(); }

// Ignores letter case. An empty filter would miss an empty name, so Walk tests for no filter
// first.
bool NameHolds(const std::string& name, const std::string& filter) {
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  return std::search(name.begin(), name.end(), filter.begin(), filter.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != name.end();
}

// Whether the object or anything below it passes the filter.
bool Matches(const GameObject& g, const std::string& filter) {
  if (NameHolds(g.name(), filter)) return true;
  for (const Transform* child : g.transform().children())
    if (Listed(child->gameObject()) && Matches(child->gameObject(), filter)) return true;
  return false;
}

// With the filter "door", House is listed because Door_3 lies below it, but a Handle under Door_3
// is not.
void Walk(GameObject& g, int depth, const OutlineOptions& o, std::vector<OutlineRow>& rows) {
  if (!Listed(g) || (!o.filter.empty() && !Matches(g, o.filter))) return;
  const auto& children = g.transform().children();
  // Counts listed children even when the filter hides them.
  const bool hasChildren = std::any_of(children.begin(), children.end(),
                                       [](const Transform* c) { return Listed(c->gameObject()); });
  rows.push_back({&g, depth, hasChildren});
  // A filter opens the way to what it found, whatever was collapsed.
  if (o.filter.empty() && o.collapsed && o.collapsed(g)) return;
  for (Transform* child : children) Walk(child->gameObject(), depth + 1, o, rows);
}
}  // namespace

std::vector<OutlineRow> SceneOutline(const Scene& scene, const OutlineOptions& options) {
  std::vector<OutlineRow> rows;
  for (GameObject* root : scene.roots()) Walk(*root, 0, options, rows);
  return rows;
}

}  // namespace nw
