#pragma once
// The scene tree as the inspector lists it: every object under its parent, in the order of the
// children, one row each with its depth. Collapsed objects hide what is below them; a filter
// keeps the objects whose name holds it (in any case) and the parents that lead to them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class GameObject;
class Scene;

struct OutlineRow {
  Ref<GameObject> object;
  int depth = 0;
  bool hasChildren = false;
};

struct OutlineOptions {
  std::function<bool(const GameObject&)> collapsed;  // unset: everything open
  std::string filter;                                // empty: every object
};

// Objects being destroyed are left out; inactive ones are listed (the panel greys them).
std::vector<OutlineRow> SceneOutline(const Scene& scene, const OutlineOptions& options = {});

}  // namespace nw
