#pragma once
// One catalog model made into the engine's form: triangles simplified to the model's budget,
// scaled to its size in metres, turned into the engine's frame (left-handed, Y up, its front
// toward +Z) with the pivot at the bottom centre, one submesh per material, pictures graded to
// the house's muted colours and shrunk to the picture budget.
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "tools/modelimport/Catalog.h"
#include "tools/modelimport/ModelList.h"

namespace nw::modelimport {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, as in the file
};

struct ImportedMaterial {
  Color color{1.0f};
  Picture texture;  // empty: the colour alone
};

struct ImportedModel {
  Mesh mesh;                                // submesh i drawn with materials[i]
  std::vector<ImportedMaterial> materials;
  Mesh hull;                                // the outermost points, for a convex collider
  Vec3 size{0.0f};                          // metres: width (X), height (Y), depth (Z)
  size_t sourceTriangles = 0;
  std::vector<std::string> warnings;        // things left out, each naming what
};

// False with a message naming the model, its catalog entry and what is wrong.
bool ImportModel(const Catalog& catalog, const ListedModel& item, ImportedModel& out, std::string& error);

// A box of `size` standing on the origin: the stand-in when the catalogs are missing, and the
// shape that keeps the ghost's paths clear of a piece.
Mesh StandingBox(Vec3 size);

}  // namespace nw::modelimport
