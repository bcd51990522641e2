#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace nw {

NW_REGISTER_COMPONENT(Light)

void Light::Describe(TypeBuilder<Light>& t) {
  t.Summary("A light source.");
  t.Field("type", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows);
}

void Light::OnEnable() {
  if (auto* w = RenderWorld::Of(engine())) w->lights().Add(this);
}

void Light::OnDisable() {
  if (auto* w = RenderWorld::Of(engine())) w->lights().Remove(this);
}

}  // namespace nw
