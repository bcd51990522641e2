#pragma once
// Teaches the game a gamepad before headset play with a pad: it asks for up, left (then down and
// right when the directions are buttons), the action button and the run button, one after the
// other with a picture each, and takes a stick or buttons for the directions. The mapping goes to
// the settings object; then the main menu starts the game. It also says in the log when a pad
// comes or goes.
//
// An axis is read inverted exactly when "up" was negative or "left" was positive on it, whichever
// axis carried the direction, so a pad with swapped axes walks forward and strafes the right way.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace nw {
class Image;
class Text;
}  // namespace nw
class MainMenu;

// The prompts of the teaching, in the order they come; the numbers are the steps.
enum class GamepadStep { Waiting = 0, Up = 1, Left = 2, Down = 3, Right = 4, Action = 5, Run = 6, Done = 7 };

class Gamepad : public nw::Component {
  NW_COMPONENT(Gamepad)
 public:
  static void Describe(nw::TypeBuilder<Gamepad>& t);
  void Start() override;
  void Update() override;

  void StartConfig();
  void Done();

  std::string xAxis, yAxis;  // empty: the directions are buttons
  int btnUp = 0, btnDown = 0, btnLeft = 0, btnRight = 0, btnFire = 0, btnJump = 0;
  bool invertYAxis = false, invertXAxis = false;
  float deadZone = 0.1f;
  nw::SpriteRef img1, img2, img3, img4, img5, img6;

  GamepadStep step() const { return step_; }
  int actualbtn() const { return actualbtn_; }
  bool connected() const { return connected_; }

 private:
  nw::Routine GamepadConfig();
  nw::Routine CheckForControllers();
  void Prompt(const char* text, const nw::SpriteRef& picture);
  bool ButtonStep(int& field);
  void ReadUp();
  void ReadLeft();

  int actualbtn_ = 0, lastbtn_ = 0;
  bool pressed_ = false, useAxis_ = false, connected_ = false, init_ = false;
  float axis_ = 0;
  GamepadStep step_ = GamepadStep::Waiting;
  nw::Ref<nw::Text> tex_;
  nw::Ref<nw::Image> actImage_;
  nw::RoutineHandle configRoutine_;
};
