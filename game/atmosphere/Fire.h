#pragma once
// A fire that burns calmly for `calmTime` whole seconds, then flares for `intenseTime`, over and
// over, counted from its start.
#include "game/atmosphere/LightBehavior.h"

class Fire : public LightBehavior {
  NW_COMPONENT(Fire)
 public:
  static void Describe(nw::TypeBuilder<Fire>& t);
  void Start() override;

  int calmTime = 5;
  int intenseTime = 3;

  bool intense() const { return intense_; }

 protected:
  void Step(double t) override;
  // How far the light swings below full in each phase.
  virtual float calmSwing() const { return 0.03f; }
  virtual float intenseSwing() const { return 0.07f; }

 private:
  double intenseFrom_ = 0;
  double intenseUntil_ = 0;
  bool intense_ = false;
};
