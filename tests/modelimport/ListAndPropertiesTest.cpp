// The model list designers write and the catalogs' properties text.
#include <gtest/gtest.h>

#include "tools/modelimport/Catalog.h"
#include "tools/modelimport/ModelList.h"

namespace nw::modelimport {
namespace {

// Feeds small literals to the importer's two text readers. ParseProperties turns catalog text into
// a map of UTF-8 keys and values; ParseModelList fills a vector of models, or returns false with
// the reason in the error string. Accepted input is checked field by field, refused input by what
// the message names.
TEST(Properties, ReadsEscapesContinuationsAndLatin1) {
  const auto p = ParseProperties(
      "# comment\n! also\n  key = value  \nname#1=Caf\\u00e9\nlong=one \\\n   two\nlatin=\xE9t\xE9\n"
      "colon:x\nemptyvalue=\nescaped\\=key=v\n");
  EXPECT_EQ(p.at("key"), "value");
  // The escape arrives as six plain characters and must come out as the two UTF-8 bytes C3 A9. The
  // # inside the key does not start a comment.
  EXPECT_EQ(p.at("name#1"), "Caf\xC3\xA9");
  // The blank before the backslash stays and the next line's indent goes, which leaves exactly one
  // space.
  EXPECT_EQ(p.at("long"), "one two");
  EXPECT_EQ(p.at("latin"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(p.at("colon"), "x");
  EXPECT_EQ(p.at("emptyvalue"), "");
  // The escaped = belongs to the key; the bare one after it ends the key.
  EXPECT_EQ(p.at("escaped=key"), "v");
  EXPECT_EQ(p.count("# comment"), 0u);
}

TEST(ModelList, ReadsDefaultsAndPerModelSettings) {
  std::vector<ListedModel> list;
  std::string error;
  ASSERT_TRUE(ParseModelList(R"({ // a comment
    "defaults": { "triangles": 500, "saturation": 0.5 },
    "models": [
      { "name": "Bed", "catalog": "Scopia", "id": "Scopia#iron_bed" },
      { "name": "Bike", "catalog": "X", "id": "X#bike", "triangles": 900, "collider": "hull",
        "size": [0.4, 0.8, 1.2], "tint": [0.5, 0.5, 0.4] } ] })",
                             "Models.json", list, error))
      << error;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].triangles, 500);
  EXPECT_FLOAT_EQ(list[0].saturation, 0.5f);
  // Neither the model nor the defaults block names a collider, so Box is the fallback.
  EXPECT_EQ(list[0].collider, ColliderKind::Box);
  EXPECT_FALSE(list[0].size.has_value());
  EXPECT_EQ(list[1].triangles, 900);
  EXPECT_EQ(list[1].collider, ColliderKind::Hull);
  EXPECT_EQ(*list[1].size, Vec3(0.4f, 0.8f, 1.2f));
  EXPECT_EQ(list[1].tint, Vec3(0.5f, 0.5f, 0.4f));
}

TEST(ModelList, RefusesABadLineNamingTheModelAndTheField) {
  struct Case {
    const char* models;
    const char* says;
  };
  // A model without a name is reported by its index. A zero edge is refused just like a size with
  // two numbers.
  const Case cases[] = {
      {R"([{ "catalog": "C", "id": "C#a" }])", "models[0]: name"},
      {R"([{ "name": "A", "id": "C#a" }])", "A: catalog"},
      {R"([{ "name": "A", "catalog": "C", "id": "C#a", "collider": "sphere" }])", "A: collider"},
      {R"([{ "name": "A", "catalog": "C", "id": "C#a", "size": [1, 2] }])", "A: size"},
      {R"([{ "name": "A", "catalog": "C", "id": "C#a", "size": [1, 0, 2] }])", "A: size"},
      {R"([{ "name": "A", "catalog": "C", "id": "C#a", "triangles": -3 }])", "A: triangles"},
      {R"([{ "name": "A/B", "catalog": "C", "id": "C#a" }])", "A/B: name"},
      {R"([{ "name": "A", "catalog": "C", "id": "C#a" }, { "name": "A", "catalog": "C", "id": "C#b" }])", "A: listed twice"},
  };
  for (const Case& c : cases) {
    std::vector<ListedModel> list;
    std::string error;
    EXPECT_FALSE(ParseModelList(std::string("{ \"models\": ") + c.models + " }", "Models.json", list, error)) << c.models;
    EXPECT_NE(error.find(std::string("Models.json: ") + c.says), std::string::npos) << error;
  }
  std::vector<ListedModel> list;
  std::string error;
  // Valid JSON, but the top level has to be an object.
  EXPECT_FALSE(ParseModelList("[1, 2]", "Models.json", list, error));
  EXPECT_NE(error.find("Models.json"), std::string::npos);
}

}  // namespace
}  // namespace nw::modelimport
