// The import of a catalog model: size, pivot, orientation, materials, pictures, budgets and the
// refusals, on a small catalog the test writes.
#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tests/modelimport/FixtureCatalog.h"
#include "tools/modelimport/Importer.h"
#include "tools/modelimport/Output.h"

namespace nw::modelimport {
namespace {

using testing::TempFolder;
using testing::WriteZip;

// Handed to the picture writer as its output callback. The context is the std::string that Png
// owns, and each call adds its bytes to the end, so output that arrives in several pieces still
// joins up in order.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A w x h picture: red on the left half, blue on the right, top row first.
std::string Png(int w, int h) {
  // Starts at zero, so the green channel, which the loop leaves alone, stays 0 in both halves.
  std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
      p[0] = x < w / 2 ? 200 : 0;
      p[2] = x < w / 2 ? 0 : 200;
      p[3] = 255;
    }
  std::string out;
  // The last argument is the length of a row in bytes: four channels per pixel and no padding.
  stbi_write_png_to_func(Append, &out, w, h, 4, px.data(), w * 4);
  return out;
}

// A unit cube off the origin (x 2..3, y 5..6, z -1..0) in the catalogs' right-handed frame, its
// faces counter-clockwise from outside. The front (+Z) face has the textured "front" material,
// the right (+X) face "right", the rest "body", whose picture is missing.
const char* kCubeObj = R"(mtllib cube.mtl
v 2 5 -1
v 3 5 -1
v 3 6 -1
v 2 6 -1
v 2 5 0
v 3 5 0
v 3 6 0
v 2 6 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
vn 1 0 0
usemtl front
f 5/1/1 6/2/1 7/3/1 8/4/1
usemtl right
f 2/1/2 3/2/2 7/3/2 6/4/2
usemtl body
f 1 4 3 2
f 1 5 8 4
f 4 8 7 3
f 1 2 6 5
)";

// Each material tests a different picture case: "front" names its file in another letter case,
// "right" names none, and "body" names one the ZIP lacks.
const char* kCubeMtl = R"(newmtl front
Kd 1 0 0
map_Kd Front.PNG
newmtl right
Kd 0 1 0
newmtl body
Kd 0.5 0.5 0.5
map_Kd missing.jpg
)";

// A flat 40 x 40 grid of 3200 triangles, for the triangle budget.
std::string GridObj() {
  std::string s;
  // 41 x 41 corners bound 40 x 40 cells. Z is negated so that the faces below wind
  // counter-clockwise seen from above.
  for (int z = 0; z <= 40; ++z)
    for (int x = 0; x <= 40; ++x) s += "v " + std::to_string(x) + " 0 " + std::to_string(-z) + "\n";
  for (int z = 0; z < 40; ++z)
    for (int x = 0; x < 40; ++x) {
      // OBJ indices start at 1 and a row holds 41 corners, so the first cell is 1, 2, 43, 42. Its
      // 1600 quads split into the 3200 triangles the budget test expects.
      const int a = z * 41 + x + 1, b = a + 1, c = a + 42, d = a + 41;
      s += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d) + "\n";
    }
  return s;
}

// Every test gets a fresh folder with its own catalog and its own copy of the cube's list entry,
// so a test may change the entry or write output without touching another test.
class ImporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string props =
        "# fixture\nid=Test#Catalog\nname=Test catalog\n"
        "license=Creative Commons Attribution 3.0 license\n"
        "id#1=Test#cube\nname#1=Test cube\ncreator#1=Ann \\u00c5berg\nmodel#1=/test/cube/cube.obj\n"
        "width#1=200\ndepth#1=50\nheight#1=100\n"
        "id#2=Test#broken\nname#2=Broken\ncreator#2=Nobody\nmodel#2=/test/broken/broken.obj\n"
        "width#2=10\ndepth#2=10\nheight#2=10\n"
        "id#4=Test#grid\nname#4=Grid\ncreator#4=Nobody\nmodel#4=/test/grid/grid.obj\n"
        "width#4=100\ndepth#4=100\nheight#4=1\n";
    // The map lives until WriteZip returns, which keeps the bytes valid while the archive is being
    // closed. The broken model's face asks for vertex 7 where only two exist, and no material
    // refers to other.png.
    ASSERT_TRUE(WriteZip(folder.path + "/Test.sh3f", {{"PluginFurnitureCatalog.properties", props},
                                                      {"test/cube/cube.obj", kCubeObj},
                                                      {"test/cube/cube.mtl", kCubeMtl},
                                                      {"test/cube/front.png", Png(64, 32)},
                                                      {"test/cube/other.png", Png(4, 4)},
                                                      {"test/broken/broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n"},
                                                      {"test/grid/grid.obj", GridObj()}}));
    std::string error;
    catalog = Catalog::Open(folder.path + "/Test.sh3f", error);
    ASSERT_TRUE(catalog) << error;
    // A neutral entry: saturation and brightness of 1 leave colours as they are, 16 limits the
    // longer side of a picture, and with no size set the catalog's size applies.
    cube.name = "Cube";
    cube.catalog = "Test";
    cube.id = "Test#cube";
    cube.saturation = 1;
    cube.brightness = 1;
    cube.texture = 16;
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // import the test therefore goes on with whatever the model holds.
  ImportedModel Import(const ListedModel& item) {
    ImportedModel model;
    std::string error;
    EXPECT_TRUE(ImportModel(*catalog, item, model, error)) << error;
    return model;
  }

  // The triangles of submesh `i`: their mean normal and the mean of their corners.
  static std::pair<Vec3, Vec3> Face(const ImportedModel& m, size_t i) {
    const SubMesh& s = m.mesh.submeshes.at(i);
    Vec3 n(0.0f), p(0.0f);
    // Averages over indices, so a corner shared by two triangles counts twice. For a quad those
    // are the two ends of the diagonal, whose midpoint is the centre, so the mean position is
    // still the face's centre.
    for (uint32_t k = s.firstIndex; k < s.firstIndex + s.indexCount; ++k) {
      n += m.mesh.normals[m.mesh.indices[k]];
      p += m.mesh.positions[m.mesh.indices[k]];
    }
    return {n / static_cast<float>(s.indexCount), p / static_cast<float>(s.indexCount)};
  }

  // Declared before the catalog so that it is destroyed after it: the catalog goes first, then the
  // files it was opened from.
  TempFolder folder;
  std::unique_ptr<Catalog> catalog;
  ListedModel cube;
};

TEST_F(ImporterTest, TheCatalogListsItsModelsWithTheirSizesAndCreators) {
  ASSERT_EQ(catalog->entries().size(), 3u);  // numbers may skip (there is no #3)
  const CatalogEntry* e = catalog->Find("Test#cube");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name, "Test cube");
  // The literal is split because a hex escape takes every hex digit that follows, and would
  // swallow the "be" of "berg".
  EXPECT_EQ(e->creator, "Ann \xC3\x85" "berg");  // \u00c5 as UTF-8
  EXPECT_EQ(e->model, "/test/cube/cube.obj");
  EXPECT_FLOAT_EQ(e->width, 200);
  EXPECT_FLOAT_EQ(e->depth, 50);
  EXPECT_FLOAT_EQ(e->height, 100);
  EXPECT_TRUE(catalog->needsAttribution());
  EXPECT_EQ(catalog->licenseName(), "CC BY 3.0");
}

TEST_F(ImporterTest, ScalesToTheCatalogSizeWithThePivotAtTheBottomCentre) {
  const ImportedModel m = Import(cube);
  // The axes are width, height, depth: 200, 100 and 50 become 2, 1 and 0.5. The source is a unit
  // cube, so each axis is scaled by its own factor.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(m.size, Vec3(2.0f, 1.0f, 0.5f), 1e-5f)));
  const Bounds& b = m.mesh.bounds;
  EXPECT_TRUE(glm::all(glm::epsilonEqual(b.size(), Vec3(2.0f, 1.0f, 0.5f), 1e-5f)));
  EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(b.center().x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.center().z, 0.0f, 1e-5f);

  // A size in the list replaces the catalog's, and is given directly in the importer's unit rather
  // than in hundredths.
  ListedModel resized = cube;
  resized.size = Vec3(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(Import(resized).mesh.bounds.size(), Vec3(1, 2, 3), 1e-5f)));
}

TEST_F(ImporterTest, KeepsTheFrontTowardPlusZAndTurnsTheRightSideToMinusX) {
  // In our left-handed frame a viewer facing the front (looking along -Z) has -X on the right.
  const ImportedModel m = Import(cube);
  ASSERT_EQ(m.mesh.submeshes.size(), 3u);
  // Submeshes follow the order in which the OBJ uses its materials: 0 is front, 1 is right, 2 is
  // body.
  const auto [frontNormal, frontAt] = Face(m, 0);
  EXPECT_GT(frontNormal.z, 0.99f);
  // Half of the 0.5 depth, since the pivot is centred in z. The right face likewise lies at half
  // the width of 2, on the negative side.
  EXPECT_NEAR(frontAt.z, 0.25f, 1e-5f);
  const auto [rightNormal, rightAt] = Face(m, 1);
  EXPECT_LT(rightNormal.x, -0.99f);
  EXPECT_NEAR(rightAt.x, -1.0f, 1e-5f);
  // Every triangle winds counter-clockwise seen from outside, as ours do.
  for (size_t t = 0; t < m.mesh.indices.size(); t += 3) {
    const Vec3 a = m.mesh.positions[m.mesh.indices[t]], b = m.mesh.positions[m.mesh.indices[t + 1]],
               c = m.mesh.positions[m.mesh.indices[t + 2]];
    // Mirroring one axis reverses the winding of a triangle. If the corners were not reordered to
    // match, the geometric normal would point against the stored one and this product would be
    // negative.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.mesh.normals[m.mesh.indices[t]]), 0.0f) << "triangle " << t / 3;
  }
}

TEST_F(ImporterTest, MaterialsKeepTheirColourAndPictureShrunkToTheBudget) {
  const ImportedModel m = Import(cube);
  ASSERT_EQ(m.materials.size(), 3u);
  EXPECT_EQ(Vec3(m.materials[0].color), Vec3(1, 0, 0));
  EXPECT_EQ(Vec3(m.materials[1].color), Vec3(0, 1, 0));
  // The MTL names "Front.PNG"; the file is front.png.
  const Picture& pic = m.materials[0].texture;
  // The longer side shrinks from 64 to 16, and the 32 rows follow at the same ratio to 8.
  ASSERT_EQ(pic.width, 16);
  ASSERT_EQ(pic.height, 8);
  // The source channels are 200; the limit of 150 leaves room for blending while shrinking. The
  // next check reads the blue byte of the last pixel in the first row.
  EXPECT_GT(pic.rgba[0], 150);                         // left: red
  EXPECT_GT(pic.rgba[static_cast<size_t>(15 * 4 + 2)], 150);  // right: blue
  EXPECT_TRUE(m.materials[1].texture.rgba.empty());

  ListedModel muted = cube;
  muted.saturation = 0;
  muted.brightness = 0.5f;
  const ImportedModel grey = Import(muted);
  // Pure red without saturation counts as a grey of 0.3, and half brightness makes that 0.15. A
  // plain average of the channels would give about 0.167 and fail.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(Vec3(grey.materials[0].color), Vec3(0.15f), 1e-5f)));
  EXPECT_EQ(grey.materials[0].texture.rgba[0], grey.materials[0].texture.rgba[2]);  // grey pixels
}

TEST_F(ImporterTest, AMissingPictureLeavesTheColourAndSaysWhichFile) {
  const ImportedModel m = Import(cube);
  EXPECT_TRUE(m.materials[2].texture.rgba.empty());
  EXPECT_EQ(Vec3(m.materials[2].color), Vec3(0.5f));
  // Exactly one warning: neither the material without a picture nor the one found under another
  // letter case may add to it.
  ASSERT_EQ(m.warnings.size(), 1u);
  EXPECT_NE(m.warnings[0].find("missing.jpg"), std::string::npos) << m.warnings[0];
  EXPECT_NE(m.warnings[0].find("Test#cube"), std::string::npos) << m.warnings[0];
}

TEST_F(ImporterTest, SimplifiesToTheTriangleBudgetKeepingTheSize) {
  ListedModel grid = cube;
  grid.name = "Grid";
  grid.id = "Test#grid";
  // The result may exceed the budget by a quarter, hence 250 below. Two triangles are the fewest
  // that can still cover the rectangle.
  grid.triangles = 200;
  const ImportedModel m = Import(grid);
  EXPECT_EQ(m.sourceTriangles, 3200u);
  EXPECT_LE(m.mesh.triangleCount(), 250u);
  EXPECT_GE(m.mesh.triangleCount(), 2u);
  // The 40 unit grid is scaled to the catalog's 100, which is 1.0 here. Simplifying must not pull
  // the outer edge inwards, or the piece would come out smaller than listed.
  EXPECT_NEAR(m.mesh.bounds.size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(m.mesh.bounds.size().z, 1.0f, 1e-4f);
  // The hull keeps the corners, so a convex collider covers the whole piece.
  EXPECT_LE(m.hull.positions.size(), 128u);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(m.hull.bounds.min, m.mesh.bounds.min, 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(m.hull.bounds.max, m.mesh.bounds.max, 1e-5f)));
}

TEST_F(ImporterTest, RefusesABrokenModelOrAnUnknownIdNamingTheModel) {
  struct Case {
    const char* id;
    const char* says;
  };
  // The first id is in the catalog but its model cannot be read; the second already fails at the
  // lookup.
  for (const Case& c : {Case{"Test#broken", "broken.obj"}, Case{"Test#nothere", "no such model"}}) {
    ListedModel item = cube;
    // A name that occurs in neither id, so finding it in the error proves that the list entry
    // itself is named.
    item.name = "Shelf";
    item.id = c.id;
    ImportedModel m;
    std::string error;
    EXPECT_FALSE(ImportModel(*catalog, item, m, error)) << c.id;
    EXPECT_NE(error.find("Shelf"), std::string::npos) << error;
    EXPECT_NE(error.find(c.id), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(ImporterTest, CreditsNameTitleCreatorAndLicenceOfAttributedModelsOnce) {
  std::string error;
  // Credits need only the properties, so this catalog holds no model files.
  ASSERT_TRUE(WriteZip(folder.path + "/Free.sh3f",
                       {{"PluginFurnitureCatalog.properties", "license=Public domain\nid#1=Free#a\nname#1=A\n"}}));
  auto free = Catalog::Open(folder.path + "/Free.sh3f", error);
  ASSERT_TRUE(free) << error;
  // The copy differs from the cube in name alone. Catalog and id stay the same, so both must merge
  // into one credit.
  ListedModel again = cube, publicDomain = cube;
  again.name = "CubeAgain";
  publicDomain.catalog = "Free";
  publicDomain.id = "Free#a";
  const auto credits = CreditsOf({cube, again, publicDomain}, {catalog.get(), free.get()});
  ASSERT_EQ(credits.size(), 1u);
  EXPECT_EQ(credits[0].title, "Test cube");
  EXPECT_EQ(credits[0].creator, "Ann \xC3\x85" "berg");
  EXPECT_EQ(credits[0].license, "CC BY 3.0");
  EXPECT_EQ(credits[0].catalog, "Test catalog");
  EXPECT_NE(CreditsText(credits).find("Test cube\tAnn \xC3\x85" "berg\tCC BY 3.0\tTest catalog\n"), std::string::npos);
}

TEST_F(ImporterTest, TheWrittenPrefabFitsItsColliderToThePiece) {
  const ImportedModel m = Import(cube);
  std::string error;
  const std::string out = folder.path + "/out";
  ASSERT_TRUE(WriteModel(out, cube, m, error)) << error;
  // The number in a picture or material file is the material's index, so Cube_0 is the front's
  // picture and Model_Cube_2 the body's material.
  for (const char* file : {"/meshes/Model_Cube.nwmesh", "/meshes/Model_Cube_Hull.nwmesh", "/meshes/Model_Cube_Block.nwmesh",
                           "/textures/Model/Cube_0.png", "/materials/Model_Cube_2.json"})
    EXPECT_TRUE(std::filesystem::exists(out + file)) << file;
  EXPECT_FALSE(std::filesystem::exists(out + "/textures/Model/Cube_1.png"));  // a plain colour
  std::ifstream in(out + "/prefabs/House_Model_Cube.json");
  const auto prefab = nlohmann::json::parse(in);
  // Components are looked up by position: 1 carries the materials, 2 is the box collider and 3
  // refers to the block mesh. Reordering them in the writer breaks these checks.
  const auto& box = prefab["components"][2];
  EXPECT_EQ(box["component"], "BoxCollider");
  EXPECT_EQ(box["size"], nlohmann::json::array({2.0f, 1.0f, 0.5f}));
  // The pivot is at the bottom, so the box is raised by half its height of 1.0.
  EXPECT_EQ(box["center"], nlohmann::json::array({0.0f, 0.5f, 0.0f}));
  EXPECT_EQ(prefab["components"][3]["mesh"], "Model_Cube_Block");
  EXPECT_EQ(prefab["components"][1]["materials"].size(), 3u);
}

TEST_F(ImporterTest, WithoutItsCatalogAModelIsABoxOfItsListedSize) {
  ListedModel item = cube;
  // Has to be set here: WriteStandIn gets no catalog from which a size could be taken.
  item.size = Vec3(0.6f, 2.0f, 0.4f);
  std::string error;
  const std::string out = folder.path + "/out";
  ASSERT_TRUE(WriteStandIn(out, item, error)) << error;
  std::ifstream in(out + "/prefabs/House_Model_Cube.json");
  const auto prefab = nlohmann::json::parse(in);
  EXPECT_EQ(prefab["components"][1]["materials"], nlohmann::json::array({"House_Wood"}));
  // The comparison is exact and 0.6f is not a round number in binary, so the prefab must store
  // enough digits to give back the same float.
  EXPECT_EQ(prefab["components"][2]["size"], nlohmann::json::array({0.6f, 2.0f, 0.4f}));
  std::ifstream meshFile(out + "/meshes/Model_Cube.nwmesh", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(meshFile)), std::istreambuf_iterator<char>());
  Mesh box;
  ASSERT_TRUE(ReadMeshFile(bytes, "Model_Cube.nwmesh", box, error)) << error;
  // Same pivot as an imported model: half of 0.6 and 0.4 to either side, and the height counted up
  // from 0.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(box.bounds.min, Vec3(-0.3f, 0.0f, -0.2f), 1e-6f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(box.bounds.max, Vec3(0.3f, 2.0f, 0.2f), 1e-6f)));
}

}  // namespace
}  // namespace nw::modelimport
