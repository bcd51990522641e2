/*
 * Hands its distance to the render world's quality settings in Awake; changing the field later has
 * no effect here, and without a render world nothing is set.
 */
#include "game/atmosphere/ShadowDistance.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

NW_REGISTER_COMPONENT(ShadowDistance)

void ShadowDistance::Describe(nw::TypeBuilder<ShadowDistance>& t) {
  t.Summary("Sets how far from the player shadows are drawn, once, when its object is created.");
  t.Field("shadowDistance", &ShadowDistance::shadowDistance);
}

void ShadowDistance::Awake() {
  if (nw::RenderWorld* world = nw::RenderWorld::Of(engine())) world->quality().SetShadowDistance(shadowDistance);
}
