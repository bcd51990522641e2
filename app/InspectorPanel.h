#pragma once
// The inspector (F1 in the window), drawn with Dear ImGui over the game: the object under the
// reticle or the one picked in the scene tree, with its transform and its components' fields,
// editable as a scene file would write them; the scene tree with a filter; and why the last use
// came to nothing. Its model runs headless (engine/devtools); only the drawing is here.
#include <set>
#include <string>

#include "engine/core/Object.h"

namespace nw {

class Engine;
class GameObject;

class InspectorPanel {
 public:
  // Between ImGui::NewFrame and ImGui::Render.
  void Draw(Engine& engine, const std::string& reloadMessage);

 private:
  void DrawLastUse(Engine& engine);
  void DrawTree(Engine& engine);
  void DrawObject(GameObject& object);

  Ref<GameObject> selected_;
  bool followReticle_ = true;
  std::string filter_;
  void Select(GameObject* object);
  std::set<uint64_t> open_;  // instance ids of the objects whose children show
  bool scrollToSelected_ = false;
  std::string fieldKey_, fieldError_;  // the field whose last edit was refused, and why
};

}  // namespace nw
