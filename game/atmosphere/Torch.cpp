/*
 * Turns the time it is given straight into a brightness, so torches stepped with the same time
 * waver together.
 */
#include "game/atmosphere/Torch.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"

NW_REGISTER_COMPONENT(Torch)

void Torch::Describe(nw::TypeBuilder<Torch>& t) {
  t.Summary("A torch's quick waver: between 90 and 100 % of its colour, four times a second.");
  t.Base<LightBehavior>();
}

void Torch::Step(double t) {
  timePassed_ = static_cast<float>(t);
  // Gives 0.95 at 0 s, 0.90 at 1/16 s and 1.00 at 3/16 s.
  SetBrightness(static_cast<float>(0.95 - 0.05 * std::sin(8 * std::numbers::pi * t)));
}
