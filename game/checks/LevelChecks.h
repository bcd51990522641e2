#pragma once
// The game's checks of a loaded scene (see engine/core/SceneChecks.h), registered when this
// library loads: what every level needs, locks whose key is missing, doors that leave their
// doorway blocked or open. Ranges of values are refused by the loader itself.
//
// A scene is a level when it holds a Player: the main menu, the end screens (which have a
// Management for their hops but no player) and test scenes without one get none of the level
// checks.
namespace nw {
class Scene;
}

bool IsLevel(const nw::Scene& scene);
