#pragma once
// The light of an electronic lock: one colour while open, another while locked. It changes only
// when told (OpenLock, Lock), never by itself at start.
#include "engine/core/Reflection.h"

namespace nw {
class Renderer;
}

class Switch : public nw::Component {
  NW_COMPONENT(Switch)
 public:
  static void Describe(nw::TypeBuilder<Switch>& t);
  void Awake() override;
  void OpenLock();
  void Lock();
  bool open() const { return open_; }

  nw::Color openColor{0, 1, 0, 1};
  nw::Color closeColor{1, 0, 0, 1};

 private:
  void Apply();
  nw::Ref<nw::Renderer> currObj_;
  bool open_ = false;
};
