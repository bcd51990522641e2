#pragma once
// The models the game imports: content/models/Models.json, one line a model.
//   { "defaults": { "triangles": 3000, "texture": 256, "saturation": 0.65, "brightness": 0.8 },
//     "models": [ { "name": "IronBed", "catalog": "Scopia", "id": "Scopia#iron_bed" }, ... ] }
// A model may also set "triangles", "texture" (the longest side of its pictures, pixels),
// "size" ([width, height, depth] in metres, instead of the catalog's), "collider" ("box",
// "hull" for odd shapes, "none" for small things the player walks through) and "tint" (a colour
// its materials are multiplied by).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace nw::modelimport {

enum class ColliderKind { Box, Hull, None };

struct ListedModel {
  std::string name;     // the game's name: prefab House_Model_<name>, mesh Model_<name>
  std::string catalog;  // file name without .sh3f
  std::string id;       // the catalog's id of the model
  int triangles = 3000;
  int texture = 256;
  float saturation = 0.65f;  // colours are greyed toward their brightness by this much kept
  float brightness = 0.8f;
  std::optional<Vec3> size;
  ColliderKind collider = ColliderKind::Box;
  Vec3 tint{1.0f};
};

// False with a message naming the file and the model when the list is not one.
bool ParseModelList(const std::string& text, const std::string& label, std::vector<ListedModel>& out,
                    std::string& error);

}  // namespace nw::modelimport
