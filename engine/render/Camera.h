#pragma once
// A view into the scene. The main camera is the first enabled camera tagged "MainCamera".
// Cameras look along their +Z; viewport points run 0..1 from the bottom left, screen points in
// pixels from the bottom left, and z is the distance in front of the camera.
#include "engine/core/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/NamedEnum.h"
#include "engine/render/Texture.h"

namespace nw {

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
template <>
struct EnumNames<ClearFlags> {
  static constexpr std::array<const char*, 4> kNames{"Skybox", "SolidColor", "Depth", "Nothing"};
};
template <>
struct FieldCodec<ClearFlags> : NamedEnumCodec<ClearFlags> {};

class Camera : public Component {
  NW_COMPONENT(Camera)
 public:
  static void Describe(TypeBuilder<Camera>& t);
  static Camera* main(Engine& engine);

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  int cullingMask = -1;  // layers drawn, one bit a layer
  bool allowMSAA = true;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, in metres
  float depth = 0;             // cameras draw in rising depth order
  Vec4 rect{0, 0, 1, 1};       // viewport on the screen: x, y, width, height in 0..1
  TextureRef targetTexture;    // null draws to the screen

  // Follows the screen (or target texture) unless a script set it; ResetAspect follows again.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  // Size in pixels of what the camera draws into: the screen's share or the target texture.
  Vec2 pixelSize() const;

  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  // The ray from the near plane through a viewport point (x, y; z ignored).
  Ray ViewportPointToRay(Vec3 viewportPoint) const;
  Ray ScreenPointToRay(Vec3 screenPoint) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspect_ = 0;  // 0 = follow the screen
};

}  // namespace nw
