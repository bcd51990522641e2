#pragma once
// Writes what the game loads from the import's folder (the same layout as the content folder):
//   meshes/Model_<Name>.nwmesh, meshes/Model_<Name>_Hull.nwmesh, meshes/Model_<Name>_Block.nwmesh
//   textures/Model/<Name>_<i>.png, materials/Model_<Name>_<i>.json
//   prefabs/House_Model_<Name>.json: the piece with its pivot at the bottom centre, its collider
//     and its navigation block
//   CREDITS.txt (see WriteCredits), MISSING.txt when a catalog was not found.
#include <string>
#include <vector>

#include "tools/modelimport/Catalog.h"
#include "tools/modelimport/Importer.h"
#include "tools/modelimport/ModelList.h"

namespace nw::modelimport {

// False with a message naming the file that could not be written.
bool WriteModel(const std::string& dir, const ListedModel& item, const ImportedModel& model, std::string& error);
// A plain box in place of a model whose catalog is missing, of the model's listed size (half a
// metre a side without one), in the house's wood.
bool WriteStandIn(const std::string& dir, const ListedModel& item, std::string& error);

struct Credit {
  std::string title, creator, license, catalog;
};
// The models that must be credited (CC BY), in list order, once each.
std::vector<Credit> CreditsOf(const std::vector<ListedModel>& items, const std::vector<const Catalog*>& catalogs);
// One credit a line, tab-separated: title, creator, licence, catalog; '#' lines are comments.
std::string CreditsText(const std::vector<Credit>& credits);
// The README's credits table, one Markdown row a model.
std::string CreditsMarkdown(const std::vector<Credit>& credits);

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace nw::modelimport
