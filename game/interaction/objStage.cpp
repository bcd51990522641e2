/*
 * Forwards a use to the scene's Management, which Start looks up by object name; without one, the
 * component logs the problem and removes itself.
 */
#include "game/interaction/objStage.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/Management.h"

NW_REGISTER_COMPONENT(objStage)

void objStage::Describe(nw::TypeBuilder<objStage>& t) {
  t.Summary("A lever, a switch, a last door: using it moves the story on, to the next stage or to a given one.");
  t.Field("nextStage", &objStage::nextStage)
      .Means("the stage a use moves the story to; 0 or less: the next one").Range(-1, 105)
      .Op("Action", &objStage::Action)
      .Means("moves the story to nextStage");
}

void objStage::Start() {
  nw::GameObject* m = scene().Find("Management");
  myMan_ = m ? m->GetComponent<Management>() : nullptr;
  if (!myMan_) {
    nw::Log::Info("Cant Find Management!");
    scene().Destroy(this);
  }
}

void objStage::Action() {
  if (!myMan_) return;
  // A value of 3 goes straight to stage 3, while the default 0 or a negative value means one step
  // onward.
  if (nextStage <= 0)
    myMan_->GoToNextStage();
  else
    myMan_->GoToStage(nextStage);
}
