#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with the ordered list
// of children. World values are cached and recomputed only after something above changed.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace nw {

class GameObject;

// Told whenever the world placement of a transform may have changed (physics bodies, audio
// sources and agents follow their object this way without polling).
class TransformObserver {
 public:
  virtual ~TransformObserver() = default;
  virtual void OnTransformChanged() = 0;
};

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(math::Euler(e)); }
  void SetLocalPositionAndRotation(Vec3 p, Quat q);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 up() const { return rotation() * math::kUp; }
  void SetForward(Vec3 f) { SetRotation(math::LookRotation(f)); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(Vec3 v) const;

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 target, Vec3 worldUp = math::kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  // Keeps the world placement by default, as a level designer dragging objects would expect.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path of names "a/b/c" below this one; inactive children count.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too

  void AddObserver(TransformObserver* o);
  void RemoveObserver(TransformObserver* o);
  // Changes every time the world placement may have changed.
  uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class SceneLoader;
  void MarkWorldDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::vector<TransformObserver*> observers_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  uint64_t version_ = 0;
  mutable bool worldDirty_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace nw
