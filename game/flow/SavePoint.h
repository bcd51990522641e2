#pragma once
// A save point for content that cannot name the level's "Management" (a prefab's call lists only
// reach objects inside the prefab): its Save saves the game through the level's Management, as
// a call to Management.Save would.
#include <optional>

#include "engine/core/Reflection.h"

class Management;

class SavePoint : public nw::Component {
  NW_COMPONENT(SavePoint)
 public:
  static void Describe(nw::TypeBuilder<SavePoint>& t);
  void Start() override;
  // As Management.Save: the given slot, or the current one.
  void Save(std::optional<int> slot = std::nullopt);

 private:
  nw::Ref<Management> management_;
};
