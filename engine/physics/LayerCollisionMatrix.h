#pragma once
// Which pairs of layers (see engine/core/Layers.h) touch each other: bodies, the character
// capsule and trigger volumes. Queries are not ruled by it; they take a layer mask.
//
// By default every layer touches every layer, except:
//   "Ignore Player" x "Player"  — scenery the player walks through but rays still see;
//   "HandItem" x "Player"       — the item carried in front of the player's eyes must not
//                                  block the capsule that carries it.
#include <array>
#include <cstdint>

namespace nw {

class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix();
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool Collides(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }
  // Layers that `layer` touches.
  uint32_t MaskFor(int layer) const;

 private:
  std::array<uint32_t, 32> collides_{};
};

}  // namespace nw
