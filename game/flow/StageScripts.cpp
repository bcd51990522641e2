// The story's numbered scripts: waking up, the escape on the bicycle with the end of the game,
// and the hops to other scenes. Stage 2 (the hunt) stands with the table in StageTable.cpp.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/flow/InLevelMenu.h"
#include "game/flow/LevelGhost.h"
#include "game/flow/LevelPlayer.h"
#include "game/flow/Settings.h"
#include "game/flow/Stages.h"

namespace {
nw::GameObject* Child(nw::GameObject* parent, const char* name) {
  nw::Transform* t = parent ? parent->transform().Find(name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}
void PlayState(nw::GameObject* g, const char* state) {
  if (auto* a = g ? g->GetComponent<nw::Animator>() : nullptr) a->Play(state);
}
void StopPlayback(nw::GameObject* g) {
  if (auto* a = g ? g->GetComponent<nw::Animator>() : nullptr) a->StopPlayback();
}
// Where the rider sits on the bicycle, and which way the head turns to look down the road.
constexpr nw::Vec3 kSaddle{-0.082f, 0.7f, 0};
constexpr float kRoadYaw = -90;
}  // namespace

nw::Routine Stages::Stage1() {
  StartRoutine(StartAudio("WakeUp1_1", 0.6f));
  if (settings) settings->startTime = static_cast<float>(engine().time().time);
  co_await nw::Wait(9.0);
  StartRoutine(StartAudio("WakeUp1_2", 1));
}

nw::Routine Stages::Stage3() {
  if (settings) settings->playTime = static_cast<float>(engine().time().time) - settings->startTime;
  if (player) player->DisableControls(true);
  if (nw::GameObject* g = scene().FindWithTag("Ghost"))
    if (auto* ghost = g->GetComponent<LevelGhost>()) ghost->End();
  if (player) player->CloseEyes();
  // The set is looked up before anything depends on it: without it the ride is skipped, and the
  // game still ends rather than leaving the player blind for good.
  nw::Ref<nw::GameObject> escape = Child(scene().FindWithTag("Objects"), "Escape");
  nw::Ref<nw::GameObject> bicycle = Child(escape.get(), "Bicycle");
  nw::Ref<nw::GameObject> doors = Child(escape.get(), "Doors");
  nw::Ref<nw::GameObject> model = Child(bicycle.get(), "Model");
  const bool ride = bicycle && doors && model;
  if (!ride) nw::Log::Warning("Objects/Escape needs Bicycle (with Model) and Doors: the ride is skipped");
  co_await nw::Wait(1.0);

  if (nw::GameObject* random = scene().Find("RandomSFX")) scene().Destroy(random);
  co_await nw::Wait(1.0);

  if (ride && goPlayer) {
    goPlayer->transform().SetParent(&bicycle->transform(), true);
    goPlayer->transform().SetLocalPosition(kSaddle);
  }
  if (player) {
    player->ResetCamera(true);
    player->SetCameraYRotation(kRoadYaw);
    player->OpenEyes();
  }
  StartRoutine(StartAudio("OutsideSFX", 1));
  if (nw::Camera* cam = nw::Camera::main(engine()))
    if (nw::Transform* eyes = cam->transform().parent())
      if (auto* a = eyes->gameObject().GetComponent<nw::Animator>();
          a && a->controller() && a->controller()->FindState("Escape") >= 0) {
        a->StopPlayback();
        a->SetSpeed(1);
        a->Play("Escape");
      }
  PlayState(bicycle.get(), "bicycle_Platform_Idle2");
  co_await nw::Wait(4.0);

  StartRoutine(StartAudio("Bike", 2));
  PlayState(bicycle.get(), "bicycle_Platform_Start");
  PlayState(model.get(), "Bicycle_Start");
  PlayState(doors.get(), "EscapeDoor_Start");
  co_await nw::Wait(9.6);

  StartRoutine(StartAudio("EndDoor", 0.3f));
  co_await nw::Wait(3.4);

  if (player) player->CloseEyesFast();
  StartRoutine(StartAudio("Win", 0.5f));
  StartRoutine(StopAudio("Bike", 0.5f));
  StartRoutine(StopAudio("Outside", 0.5f));
  co_await nw::Wait(8.0);

  for (nw::GameObject* g : {bicycle.get(), model.get(), doors.get()}) StopPlayback(g);
  if (!settings || vrMode) {
    StartRoutine(LoadLevel("Level_End_FullGame"));
    co_return;
  }
  if (touchMenu) {
    if (player) player->EnableControls();
    touchMenu->LoadGameEndMenu();
    co_return;
  }
  // Never leave the player on the bicycle for good: without the menu the end scene is the end.
  nw::Log::Warning("No TouchMenu below the player: the end scene instead of the end menu");
  StartRoutine(LoadLevel("Level_End_FullGame"));
}

nw::Routine Stages::Stage101() { co_await LoadLevel("Level_1"); }
nw::Routine Stages::Stage102() { co_await LoadLevel("MainMenu"); }
nw::Routine Stages::Stage103() { co_await LoadLevel(settings && settings->OculusVR ? "Oculus_MainMenu" : "MainMenu"); }
nw::Routine Stages::Stage104() { co_await LoadLevel("Level_2"); }
