#pragma once
// The real menu scenes played through the input seam: keys tapped for a frame, the mouse moved
// onto a widget and clicked, the pad's buttons pressed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace nw::menus {

class MenuWorld : public TestWorld {
 public:
  void Load(const std::string& sceneName) {
    std::string error;
    ASSERT_TRUE(engine().scenes().LoadSceneNow(sceneName, &error)) << error;
  }
  void Tap(KeyCode key) {
    input().state().keys[static_cast<size_t>(key)] = true;
    Step();
    input().state().keys[static_cast<size_t>(key)] = false;
    Step();
  }
  // Moves the pointer onto the middle of the object's widget and clicks it there.
  void ClickOn(const std::string& path) {
    GameObject* g = Find(path);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
    input().state().mousePosition = RectOf(*g).center();
    Step();
    input().state().keys[static_cast<size_t>(KeyCode::Mouse0)] = true;
    Step();
    input().state().keys[static_cast<size_t>(KeyCode::Mouse0)] = false;
    Step();
  }
  bool Shown(const std::string& path) {
    GameObject* g = Find(path);
    return g && g->activeInHierarchy();
  }
};

}  // namespace nw::menus
