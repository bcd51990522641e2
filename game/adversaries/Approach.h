#pragma once
// The scares' trigger volumes: each time the player walks in he gives the scare one chance;
// staying inside gives none, leaving and coming back another.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace approach {

// True (with the line "JumpScare!") when this entry of the player scares.
inline bool Enters(const nw::Collider& other, bool& inRange, nw::Random& random, float possibility) {
  if (!other.gameObject().CompareTag("Playr") || inRange) return false;
  inRange = true;
  if (random.Value() > possibility) return false;
  nw::Log::Info("JumpScare!");
  return true;
}

inline void Leaves(const nw::Collider& other, bool& inRange) {
  if (other.gameObject().CompareTag("Playr")) inRange = false;
}

}  // namespace approach
