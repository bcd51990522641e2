#pragma once
// The game's figures: the zombie (a man in torn, dark clothes, hunched), the ghost (a tall, thin,
// pale woman in a long stained dress, black hair over her face) and the woman the scares show
// (the same, in grey, her face hidden).
#include <string>
#include <vector>

#include "tools/figuregen/Body.h"

namespace nightwake::figuregen {

struct Figure {
  std::string name;  // the mesh and prefab are "Figure_<name>"
  Body body;
};

Body ZombieBody();
Body PaleWomanBody(bool faceHidden);
std::vector<Figure> AllFigures();

}  // namespace nightwake::figuregen
