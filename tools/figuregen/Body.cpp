/*
 * Turns a body's shapes into a skinned triangle mesh. FieldAt joins the parts into one distance
 * field and cuts the carves from it, and Polygonise makes a surface of that field. InfluenceAt
 * then serves twice: at each vertex for the bone weights, and at each triangle's centre for the
 * nearest part, whose slot is the starting point for choosing the submesh. A body needs at least
 * one part, since the bounds and the slots both come from the parts.
 */
#include "tools/figuregen/Body.h"

#include <algorithm>
#include <cmath>

#include "tools/figuregen/SurfaceNets.h"

namespace nightwake::figuregen {

namespace {

// How quickly a shape's pull on a vertex fades with the distance from it.
constexpr float kWeightFalloff = 0.025f;

// Parts join in list order, each with its own blend. The carves come after the last part, so a
// carve cuts through whichever parts it meets.
float FieldAt(const Body& body, nw::Vec3 p) {
  float d = 1e9f;
  for (const Part& part : body.parts) d = SmoothUnion(d, Distance(part.shape, p), part.blend);
  for (const Carve& c : body.carves) d = SmoothSubtract(d, Distance(c.shape, p), c.blend);
  return d;
}

// The weights are raw sums; BuildMesh scales them to add up to 1.
struct Influence {
  std::array<float, kBoneCount> bone{};
  int dominant = 0;  // the part nearest the surface here
};

Influence InfluenceAt(const Body& body, nw::Vec3 p) {
  Influence in;
  float best = 1e9f;
  for (size_t i = 0; i < body.parts.size(); ++i) {
    const Part& part = body.parts[i];
    const float d = Distance(part.shape, p);
    if (d < best) best = d, in.dominant = static_cast<int>(i);
    // Inside or on a shape the factor is 1; at 0.025 outside it has dropped to about 0.37.
    const float w = std::exp(-std::max(d, 0.0f) / kWeightFalloff);
    float legs = 0;
    if (part.followLegs > 0) {
      const float top = part.shape.a.y, bottom = part.shape.b.y - part.shape.rb;
      legs = part.followLegs * std::clamp((top - p.y) / std::max(top - bottom, 1e-3f), 0.0f, 1.0f);
      // All left at x = -0.06, even at 0 and all right at 0.06, so the skirt has no sharp seam
      // down the middle.
      const float left = std::clamp(0.5f - p.x / 0.12f, 0.0f, 1.0f);
      in.bone[kThighL] += w * legs * left;
      in.bone[kThighR] += w * legs * (1 - left);
    }
    in.bone[part.bone] += w * (1 - legs);
  }
  return in;
}

}  // namespace

nw::Mesh BuildMesh(const Body& body, const std::string& name, std::vector<Slot>& slots) {
  nw::Vec3 lo(1e9f), hi(-1e9f);
  for (const Part& part : body.parts) {
    const Shape& s = part.shape;
    // An ellipsoid keeps its centre in a and its radii in b; the other shapes have two ends with a
    // radius each.
    const nw::Vec3 r = s.kind == ShapeKind::Ellipsoid ? s.b : nw::Vec3(std::max(s.ra, s.rb));
    const nw::Vec3 a = s.a, b = s.kind == ShapeKind::Ellipsoid ? s.a : s.b;
    lo = glm::min(lo, glm::min(a, b) - r);
    hi = glm::max(hi, glm::max(a, b) + r);
  }
  const float margin = body.cell * 3 + 0.05f;  // the field is positive all round the border
  const Surface surface = Polygonise([&](nw::Vec3 p) { return FieldAt(body, p); }, lo - margin, hi + margin, body.cell);

  nw::Mesh m;
  m.name = name;
  m.positions = surface.positions;
  m.normals = surface.normals;
  m.uvs.assign(m.positions.size(), nw::Vec2(0.0f));
  m.boneIndices.resize(m.positions.size());
  m.boneWeights.resize(m.positions.size());
  for (size_t v = 0; v < m.positions.size(); ++v) {
    const Influence in = InfluenceAt(body, m.positions[v]);
    std::array<int, kBoneCount> order;
    for (int i = 0; i < kBoneCount; ++i) order[i] = i;
    // A vertex holds four bones, so the strongest four are kept and scaled to add up to 1. If all
    // weights are zero, the stable sort leaves bone 0 first and it takes the full weight.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return in.bone[a] > in.bone[b]; });
    float sum = 0;
    for (int k = 0; k < 4; ++k) sum += in.bone[order[k]];
    for (int k = 0; k < 4; ++k) {
      m.boneIndices[v][k] = static_cast<uint8_t>(order[k]);
      m.boneWeights[v][k] = sum > 0 ? in.bone[order[k]] / sum : (k == 0 ? 1.0f : 0.0f);
    }
  }
  for (int i = 0; i < kBoneCount; ++i)
    m.bones.push_back({kBones[i].name, kBones[i].parent, glm::inverse(body.skeleton.rest[i])});

  // Each triangle takes the slot of the shape nearest it, then the paint and the tears.
  std::array<std::vector<uint32_t>, kSlotCount> bySlot;
  for (size_t t = 0; t + 2 < surface.indices.size(); t += 3) {
    const nw::Vec3 c = (m.positions[surface.indices[t]] + m.positions[surface.indices[t + 1]] +
                        m.positions[surface.indices[t + 2]]) / 3.0f;
    Slot slot = body.parts[static_cast<size_t>(InfluenceAt(body, c).dominant)].slot;
    if (slot == kCloth && body.tears > 0) {
      // With tears at 1, noise above 0.45 shows skin and 0.37 to 0.45 gets the accent; at 0.5 the
      // limits are 0.725 and 0.645.
      const float n = Noise(c, 11.0f, body.seed) + 0.5f * Noise(c, 27.0f, body.seed + 1);
      if (n > 1.0f - 0.55f * body.tears) slot = kSkin;
      else if (n > 0.92f - 0.55f * body.tears) slot = kAccent;  // dried blood along the rips
    }
    for (const Paint& p : body.paints)
      if (glm::length(c - p.centre) < p.radius) slot = p.slot;
    bySlot[slot].insert(bySlot[slot].end(), surface.indices.begin() + static_cast<long>(t),
                        surface.indices.begin() + static_cast<long>(t) + 3);
  }
  slots.clear();
  for (int s = 0; s < kSlotCount; ++s) {
    // An unused slot gets neither a submesh nor an entry in slots, which keeps the two lists in
    // step.
    if (bySlot[s].empty()) continue;
    m.submeshes.push_back({static_cast<uint32_t>(m.indices.size()), static_cast<uint32_t>(bySlot[s].size())});
    m.indices.insert(m.indices.end(), bySlot[s].begin(), bySlot[s].end());
    slots.push_back(static_cast<Slot>(s));
  }
  m.RecalculateBounds();
  return m;
}

}  // namespace nightwake::figuregen
