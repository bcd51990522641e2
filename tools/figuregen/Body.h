#pragma once
// A figure's body: rounded shapes on the bones of its skeleton melted into one closed skin,
// weighted to the bones the shapes belong to and coloured by what each shape is (skin, cloth,
// hair), with painted spots (eyes, stains) and tears in the cloth.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "tools/figuregen/Sdf.h"
#include "tools/figuregen/Skeleton.h"

namespace nightwake::figuregen {

enum Slot { kSkin, kCloth, kHair, kDark, kAccent, kSlotCount };

struct Part {
  Shape shape;
  int bone;
  Slot slot;
  float blend = 0.03f;  // metres over which it melts into what came before
  // A skirt: below its top it follows the thigh on its side, up to this share at its hem.
  float followLegs = 0;
};

// Recolours the skin within `radius` of `centre` (figure space at rest).
struct Paint {
  nw::Vec3 centre;
  float radius;
  Slot slot;
};

// A hollow pressed into the skin (an eye socket, an open mouth).
struct Carve {
  Shape shape;
  float blend = 0.008f;
};

struct Look {
  nw::Vec3 color;
  nw::Vec3 emission{0.0f};
};

struct Body {
  Skeleton skeleton;
  std::vector<Part> parts;
  std::vector<Paint> paints;
  std::vector<Carve> carves;
  float tears = 0;  // 0 none; toward 1 more of the cloth torn open to the skin
  unsigned seed = 1;
  float cell = 0.02f;  // metres between the samples of the field
  std::array<Look, kSlotCount> looks;
};

// The skinned mesh of `body`, one submesh a slot in use; `slots` says which slot each draws.
nw::Mesh BuildMesh(const Body& body, const std::string& name, std::vector<Slot>& slots);

}  // namespace nightwake::figuregen
