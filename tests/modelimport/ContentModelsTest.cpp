// The furniture the content lists, as the build imported it: every model loads as a prefab with
// its mesh, materials and a collider that fits, within its triangle budget; and the README credits
// every CC BY model the list imports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"
#include "tools/modelimport/Output.h"

namespace nw::modelimport {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<ListedModel> ContentList() {
  std::vector<ListedModel> list;
  std::string error;
  EXPECT_TRUE(ParseModelList(Read(NIGHTWAKE_MODEL_LIST), NIGHTWAKE_MODEL_LIST, list, error)) << error;
  return list;
}

bool CatalogsMissing() { return std::filesystem::exists(std::string(NIGHTWAKE_GENERATED_MODELS_DIR) + "/MISSING.txt"); }

TEST(ContentModels, EveryListedModelLoadsWithAColliderThatFits) {
  if (CatalogsMissing()) GTEST_SKIP() << "the furniture catalogs are not installed; the models are boxes";
  for (const ListedModel& item : ContentList()) {
    SCOPED_TRACE(item.name);
    TestWorld world;
    std::string error;
    ASSERT_TRUE(world.LoadScene(R"({ "objects": [ { "prefab": "House_Model_)" + item.name + R"(", "name": "Piece" } ] })",
                                &error))
        << error;
    GameObject* piece = world.Find("Piece");
    ASSERT_NE(piece, nullptr);
    auto* renderer = piece->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh());
    const Mesh& mesh = *renderer->mesh();
    EXPECT_GT(mesh.triangleCount(), 0u);
    EXPECT_LE(mesh.triangleCount(), static_cast<size_t>(item.triangles) * 5 / 4 + 12);
    EXPECT_EQ(renderer->sharedMaterials().size(), std::max<size_t>(mesh.submeshes.size(), 1));
    EXPECT_NEAR(mesh.bounds.min.y, 0.0f, 1e-3f);
    if (item.size) {
      EXPECT_LT(glm::length(mesh.bounds.size() - *item.size), 0.02f);  // simplification may move an edge
    }
    auto* collider = piece->GetComponent<Collider>();
    if (item.collider == ColliderKind::None) {
      EXPECT_EQ(collider, nullptr);
      continue;
    }
    ASSERT_NE(collider, nullptr);
    world.Step();
    // The collider covers the piece and not much more.
    const Bounds c = collider->bounds(), m = mesh.bounds;
    EXPECT_LT(glm::length(c.min - m.min), 0.1f);
    EXPECT_LT(glm::length(c.max - m.max), 0.1f);
  }
}

TEST(ContentModels, TheReadmeCreditsEveryAttributedModel) {
  if (CatalogsMissing()) GTEST_SKIP() << "the furniture catalogs are not installed";
  const std::vector<ListedModel> list = ContentList();
  std::vector<std::unique_ptr<Catalog>> open;
  std::vector<const Catalog*> catalogs;
  for (const ListedModel& item : list) {
    const std::string path = std::string(NIGHTWAKE_FURNITURE_DIR) + "/" + item.catalog + ".sh3f";
    if (std::any_of(catalogs.begin(), catalogs.end(), [&](const Catalog* c) { return c->path() == path; })) continue;
    std::string error;
    open.push_back(Catalog::Open(path, error));
    ASSERT_TRUE(open.back()) << error;
    catalogs.push_back(open.back().get());
  }
  const std::vector<Credit> credits = CreditsOf(list, catalogs);
  EXPECT_GT(credits.size(), 0u);
  // The generated table stands in the README as it is (regenerate it with
  // nightwake_modelimport ... --markdown after changing the list).
  EXPECT_NE(Read(NIGHTWAKE_README).find(CreditsMarkdown(credits)), std::string::npos)
      << "the README's credits table differs from:\n"
      << CreditsMarkdown(credits);
  EXPECT_EQ(Read(std::string(NIGHTWAKE_GENERATED_MODELS_DIR) + "/CREDITS.txt"), CreditsText(credits));
}

}  // namespace
}  // namespace nw::modelimport
