#pragma once
// Gives every board of a group (the sprites of the object and its children) a different picture
// from a pool of up to twelve; boards left over once the pool is spent keep their own.
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

class RandomBlackboards : public nw::Component {
  NW_COMPONENT(RandomBlackboards)
 public:
  static void Describe(nw::TypeBuilder<RandomBlackboards>& t);
  void Start() override;

  nw::SpriteRef poolSprite1, poolSprite2, poolSprite3, poolSprite4, poolSprite5, poolSprite6,
      poolSprite7, poolSprite8, poolSprite9, poolSprite10, poolSprite11, poolSprite12;
};
