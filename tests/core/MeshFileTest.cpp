// The engine's mesh file: what is written reads back whole, and a damaged file is refused with a
// message naming it instead of being drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Mesh.h"

namespace nw {
namespace {

// Splits the box's 36 indices into two halves, each given as first index and count. The byte
// offsets in the damage test count on these numbers.
Mesh TwoParts() {
  Mesh m = primitives::Box();
  m.submeshes = {{0, 18}, {18, 18}};
  return m;
}

TEST(MeshFile, ReadsBackWhatWasWritten) {
  const Mesh in = TwoParts();
  Mesh out;
  // The name is set before reading and must survive it: the reader fills in the geometry and
  // leaves the name alone.
  out.name = "Crate";
  std::string error;
  ASSERT_TRUE(ReadMeshFile(WriteMeshFile(in), "Crate.nwmesh", out, error)) << error;
  EXPECT_EQ(out.name, "Crate");
  EXPECT_EQ(out.positions, in.positions);
  EXPECT_EQ(out.normals, in.normals);
  EXPECT_EQ(out.uvs, in.uvs);
  EXPECT_EQ(out.indices, in.indices);
  ASSERT_EQ(out.submeshes.size(), 2u);
  EXPECT_EQ(out.submeshes[1].firstIndex, 18u);
  EXPECT_EQ(out.submeshes[1].indexCount, 18u);
  EXPECT_EQ(out.bounds.size(), Vec3(1.0f));
}

TEST(MeshFile, RefusesDamagedFilesNamingThem) {
  const std::string good = WriteMeshFile(TwoParts());
  // Overwrites four bytes in a copy, so the length stays right and the changed value alone can
  // cause the refusal. The copy is not bounds-checked: at + 4 must lie within the file.
  auto patched = [&](size_t at, uint32_t value) {
    std::string s = good;
    std::memcpy(s.data() + at, &value, 4);
    return s;
  };
  // The indices follow 8 bytes of magic, 12 bytes of counts and 32 bytes per vertex (position 12,
  // normal 12, uv 8). With 24 vertices that would be 8 + 12 + 768 = 788.
  const size_t indicesAt = 8 + 12 + TwoParts().positions.size() * 32;
  // Past 36 indices of 4 bytes each. A submesh takes 8 bytes, so 12 bytes further on lies the
  // second one's count; 30 there makes it end at 18 + 30 = 48, beyond the 36 indices.
  const size_t submeshesAt = indicesAt + 36 * 4;
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "not a mesh file"},
      {"other magic", "NWMESH2" + good.substr(7), "not a mesh file"},
      {"cut short", good.substr(0, good.size() - 5), "cut short"},
      {"extra bytes", good + "xx", "longer"},
      {"huge count", patched(8, 0x7fffffff), "cut short"},
      {"index out of range", patched(indicesAt, 999), "index 999 out of range"},
      {"submesh past the end", patched(submeshesAt + 12, 30), "submesh"},
  };
  for (const Case& c : cases) {
    Mesh out;
    std::string error;
    EXPECT_FALSE(ReadMeshFile(c.bytes, "Crate.nwmesh", out, error)) << c.what;
    EXPECT_NE(error.find("Crate.nwmesh: "), std::string::npos) << c.what << ": " << error;
    // The reason is checked as well as the refusal, so a file turned down for a different fault
    // does not pass.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// Two triangles on a two-bone skeleton: the second bone's vertices half shared with the first.
Mesh Skinned() {
  Mesh m = primitives::Quad();
  // A bone names its parent by index, with -1 for the root, and a parent has to stand before its
  // children. The two matrices differ, so mixing them up would show.
  m.bones = {{"Root", -1, Mat4(1.0f)}, {"Arm", 0, Mat4(2.0f)}};
  // Indices and weights run parallel to the positions, one entry per vertex, and the weights of a
  // vertex add up to 1.
  m.boneIndices.assign(m.positions.size(), {0, 1, 0, 0});
  m.boneWeights.assign(m.positions.size(), Vec4(0.5f, 0.5f, 0, 0));
  // Makes one vertex differ from the rest, so a reader that repeated a single entry would be
  // caught.
  m.boneIndices[0] = {1, 0, 0, 0};
  return m;
}

TEST(MeshFile, ASkinnedMeshReadsBackWithItsSkeletonAndWeights) {
  const Mesh in = Skinned();
  Mesh out;
  std::string error;
  ASSERT_TRUE(ReadMeshFile(WriteMeshFile(in), "Figure.nwmesh", out, error)) << error;
  ASSERT_EQ(out.bones.size(), 2u);
  EXPECT_EQ(out.bones[1].name, "Arm");
  EXPECT_EQ(out.bones[1].parent, 0);
  EXPECT_EQ(out.bones[1].inverseBind, Mat4(2.0f));
  EXPECT_EQ(out.boneIndices, in.boneIndices);
  EXPECT_EQ(out.boneWeights, in.boneWeights);
  EXPECT_EQ(out.positions, in.positions);
  // A mesh without bones is still written in the plain format.
  EXPECT_EQ(WriteMeshFile(primitives::Quad()).substr(0, 7), "NWMESH1");
}

TEST(MeshFile, RefusesADamagedSkeletonNamingTheFile) {
  // Damages the mesh before it is written, which works because the writer passes bad values
  // through; refusing them is the reader's job.
  auto with = [](auto change) {
    Mesh m = Skinned();
    change(m);
    return WriteMeshFile(m);
  };
  const std::string good = WriteMeshFile(Skinned());
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  // Bone 0 with parent 1 breaks the order of parents before children, and bone 5 does not exist
  // among two. The cut in the name keeps 182 bytes: 20 of header, 128 for four vertices, 24 for
  // six indices, two 4-byte values and two letters.
  const Case cases[] = {
      {"a parent after its child", with([](Mesh& m) { m.bones[0].parent = 1; }), "parent out of range"},
      {"a bone index past the bones", with([](Mesh& m) { m.boneIndices[2] = {0, 5, 0, 0}; }), "bone 5 out of range"},
      {"cut in the weights", good.substr(0, good.size() - 3), "cut short"},
      {"cut in a bone's name", good.substr(0, 8 + 12 + 4 * 32 + 6 * 4 + 4 + 4 + 2), "cut short"},
      {"extra bytes", good + "x", "longer"},
  };
  for (const Case& c : cases) {
    Mesh out;
    std::string error;
    EXPECT_FALSE(ReadMeshFile(c.bytes, "Figure.nwmesh", out, error)) << c.what;
    EXPECT_NE(error.find("Figure.nwmesh: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace nw
