#include "game/flow/OnStartLoadLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(OnStartLoadLevel)

void OnStartLoadLevel::Describe(nw::TypeBuilder<OnStartLoadLevel>& t) {
  t.Summary("A hop scene: as soon as it starts, it loads the scene it names.");
  t.Field("_LevelName", &OnStartLoadLevel::levelName);
}

void OnStartLoadLevel::Start() {
  // A load replaces every scene object but the survivors, and nothing is kept alive by
  // references, so there is nothing to release or unload first.
  engine().scenes().LoadScene(levelName);
}
