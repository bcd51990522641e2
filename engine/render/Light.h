#pragma once
// A light source. Colour is not clamped (negative and over-bright values make the flicker and
// colour-shift effects of the light behaviours).
#include "engine/core/Component.h"
#include "engine/core/NamedEnum.h"

namespace nw {

enum class LightType { Spot, Directional, Point };
template <>
struct EnumNames<LightType> {
  static constexpr std::array<const char*, 3> kNames{"Spot", "Directional", "Point"};
};
template <>
struct FieldCodec<LightType> : NamedEnumCodec<LightType> {};

enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
  static constexpr std::array<const char*, 3> kNames{"None", "Hard", "Soft"};
};
template <>
struct FieldCodec<LightShadows> : NamedEnumCodec<LightShadows> {};

class Light : public Component {
  NW_COMPONENT(Light)
 public:
  static void Describe(TypeBuilder<Light>& t);
  LightType lightType = LightType::Point;
  Color color{1.0f};
  float intensity = 1;
  float range = 10;     // metres, point and spot lights
  float spotAngle = 30; // full cone, degrees
  LightShadows shadows = LightShadows::None;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace nw
