#pragma once
// Walking by gamepad axes or by keys: the developer mode's keyboard and the headset-with-gamepad
// mode's taught layout. In developer mode the arrow keys walk as well as the scene's keys.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Player;
class RBCharacterController;

class ControllerMovement : public nw::Component {
  NW_COMPONENT(ControllerMovement)
 public:
  static void Describe(nw::TypeBuilder<ControllerMovement>& t);

  void Start() override;
  void Update() override;

  std::string xAxis = "Horizontal";
  std::string yAxis = "Vertical";
  bool xAxisInv = false;
  bool yAxisInv = false;
  int btnFire1 = 0;
  int btnFire2 = 0;
  int btnUp = 0;
  int btnDown = 0;
  int btnLeft = 0;
  int btnRight = 0;
  bool useAxis = false;
  float horizontalAxis = 0;
  float verticalAxis = 0;
  nw::Vec3 moveDirection{0.0f};
  nw::Ref<RBCharacterController> rbcc;
  bool active = true;
  nw::Ref<Player> player;
  // The arrow keys walk too (developer mode); the taught gamepad layout turns this off.
  bool arrowKeys = true;
};
