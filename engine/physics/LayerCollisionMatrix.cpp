/*
 * Keeps one 32-bit mask per layer, where bit b of entry a means the two touch, and writes both
 * entries together so the table stays symmetric.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/Layers.h"

namespace nw {

namespace {
bool Valid(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
  collides_.fill(layers::kAllLayers);
  IgnoreLayerCollision(layers::kIgnorePlayer, layers::kPlayer);
  IgnoreLayerCollision(layers::kHandItem, layers::kPlayer);
}

void LayerCollisionMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return;
  auto& ra = collides_[static_cast<size_t>(a)];
  auto& rb = collides_[static_cast<size_t>(b)];
  if (ignore) {
    // Ignoring 2 with 5 clears bit 5 of entry 2 and bit 2 of entry 5.
    ra &= ~(1u << b);
    rb &= ~(1u << a);
  } else {
    ra |= 1u << b;
    rb |= 1u << a;
  }
}

bool LayerCollisionMatrix::GetIgnoreLayerCollision(int a, int b) const {
  // A layer outside 0 to 31 is never ignored, matching the full mask MaskFor returns for it.
  if (!Valid(a) || !Valid(b)) return false;
  return (collides_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

uint32_t LayerCollisionMatrix::MaskFor(int layer) const {
  return Valid(layer) ? collides_[static_cast<size_t>(layer)] : layers::kAllLayers;
}

}  // namespace nw
