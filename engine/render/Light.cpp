/*
 * Describes a light's fields to reflection and keeps the light in the render world's list while it
 * is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace nw {

NW_REGISTER_COMPONENT(Light)

void Light::Describe(TypeBuilder<Light>& t) {
  t.Summary("A light source.");
  // The field is named "type" while the member is `lightType`; the string is what reflection sees,
  // so the member can be renamed without changing it.
  t.Field("type", &Light::lightType)
      .Means("Point lights all round within range, Spot a cone, Directional everything from one direction")
      .Field("color", &Light::color)
      .Means("the light's colour")
      .Field("intensity", &Light::intensity)
      .Means("brightness").Range(0, 100)
      .Field("range", &Light::range)
      .Means("metres a point or spot light reaches").Range(0, 10000)
      .Field("spotAngle", &Light::spotAngle)
      .Means("degrees across a spot light's cone").Range(1, 179)
      .Field("shadows", &Light::shadows)
      .Means("whether it casts shadows (the graphics level decides how many do)");
}

// Without a render world there is no list to join, and the light simply stays unlisted.
void Light::OnEnable() {
  if (auto* w = RenderWorld::Of(engine())) w->lights().Add(this);
}

void Light::OnDisable() {
  if (auto* w = RenderWorld::Of(engine())) w->lights().Remove(this);
}

}  // namespace nw
