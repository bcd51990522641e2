#pragma once
// The arm rig that carries the hand-held items: it follows the camera's position at once and its
// rotation with a lag; while held (locked) it keeps the last pitch seen near level.
#include "engine/core/Component.h"

class Shoulder : public nw::Component {
  NW_COMPONENT(Shoulder)
 public:
  static void Describe(nw::TypeBuilder<Shoulder>& t);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void LockArm() { locked = true; }
  void UnlockArm() { locked = false; }

  float speed = 0.9f;
  float origspeed = 0.9f;
  float lockspeed = 0.15f;
  float lerpTime = 1;
  float currentLerpTime = 0;
  nw::Ref<nw::GameObject> camera;
  float lockedEulX = 0;
  bool locked = true;
};
