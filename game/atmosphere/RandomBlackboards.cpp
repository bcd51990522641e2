/*
 * Deals pictures out at random without putting any back. Start() gathers the sprites that are set
 * into a pool, then gives each sprite renderer one random pick and removes that pick, until the
 * boards or the pool run out.
 */
#include "game/atmosphere/RandomBlackboards.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"

NW_REGISTER_COMPONENT(RandomBlackboards)

void RandomBlackboards::Describe(nw::TypeBuilder<RandomBlackboards>& t) {
  t.Summary(
      "Gives every board of a group (the sprites of the object and its children) a different picture from a pool "
      "of up to twelve; boards left over once the pool is spent keep their own.");
  t.Field("_PoolSprite_1", &RandomBlackboards::poolSprite1)
      .Field("_PoolSprite_2", &RandomBlackboards::poolSprite2)
      .Field("_PoolSprite_3", &RandomBlackboards::poolSprite3)
      .Field("_PoolSprite_4", &RandomBlackboards::poolSprite4)
      .Field("_PoolSprite_5", &RandomBlackboards::poolSprite5)
      .Field("_PoolSprite_6", &RandomBlackboards::poolSprite6)
      .Field("_PoolSprite_7", &RandomBlackboards::poolSprite7)
      .Field("_PoolSprite_8", &RandomBlackboards::poolSprite8)
      .Field("_PoolSprite_9", &RandomBlackboards::poolSprite9)
      .Field("_PoolSprite_10", &RandomBlackboards::poolSprite10)
      .Field("_PoolSprite_11", &RandomBlackboards::poolSprite11)
      .Field("_PoolSprite_12", &RandomBlackboards::poolSprite12);
}

void RandomBlackboards::Start() {
  std::vector<nw::SpriteRef> pool;
  for (const auto* s : {&poolSprite1, &poolSprite2, &poolSprite3, &poolSprite4, &poolSprite5,
                        &poolSprite6, &poolSprite7, &poolSprite8, &poolSprite9, &poolSprite10,
                        &poolSprite11, &poolSprite12}) {
    // Unset slots stay out, so no board is given an empty picture. A sprite set in two slots is in
    // the pool twice and can land on two boards.
    if (*s) pool.push_back(*s);
  }
  for (nw::SpriteRenderer* board : gameObject().GetComponentsInChildren<nw::SpriteRenderer>(true)) {
    // Has to come before the draw, as an empty pool has no entry to pick: with 3 sprites and 5
    // boards, the fourth pass returns here.
    if (pool.empty()) return;
    const auto pick = static_cast<size_t>(engine().random().Index(static_cast<int>(pool.size())));
    board->sprite = pool[pick];
    // The board takes its sprite before this, because erase moves the later entries down and
    // another sprite may then sit at this index.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}
