#include "game/atmosphere/ShadowDistance.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

NW_REGISTER_COMPONENT(ShadowDistance)

void ShadowDistance::Describe(nw::TypeBuilder<ShadowDistance>& t) {
  t.Field("shadowDistance", &ShadowDistance::shadowDistance);
}

void ShadowDistance::Awake() {
  if (nw::RenderWorld* world = nw::RenderWorld::Of(engine())) world->quality().SetShadowDistance(shadowDistance);
}
