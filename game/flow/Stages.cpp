/*
 * Drives a level through coroutines: steps that must finish in order are awaited, while sounds and
 * fades launched with StartRoutine run alongside and are timed by matching waits. Awake copies
 * difficulty and headset mode from the settings object, Start finds the player and begins the
 * start-up sequence, and later events arrive as stage numbers, deaths, catches or scene names.
 * Death and the last catch in Respawn meet in DeathEnding. The sequences share the global listener
 * volume, so one that fades it out and lets play go on must raise it again, as Respawn does.
 */
#include "game/flow/Stages.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/InLevelMenu.h"
#include "game/flow/LevelGhost.h"
#include "game/flow/LevelPlayer.h"
#include "game/flow/Management.h"
#include "game/flow/ScreenEffects.h"
#include "game/flow/Settings.h"
#include "game/flow/ViewVolume.h"

NW_REGISTER_COMPONENT(Stages)

namespace {
nw::GameObject* ChildOf(nw::GameObject* g, const std::string& name) {
  if (!g) return nullptr;
  nw::Transform* t = g->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

void Stages::Describe(nw::TypeBuilder<Stages>& t) {
  t.Summary(
      "The level's director, on the \"Management\" object: the start-up sequence, the routine of each stage "
      "number, death, respawn after a catch, and hops to other scenes.");
  // Death, Respawn and LoadLevel are bound to their Start forms, because a coroutine has to be
  // handed to StartRoutine to run from a plain call.
  t.Order(-200)
      .Field("_Difficulty", &Stages::difficulty)
      .Means("the difficulty the level runs at (0 GHOST … 4 HORROR), from the settings").Range(0, 4)
      .Field("_VRMode", &Stages::vrMode)
      .Field("_Attempt", &Stages::attempt)
      .Means("how many times the ghost caught the player in this level, plus one")
      .Field("_GhostPositionsArea2", &Stages::ghostPositionsArea2)
      .Means("markers the ghost may be moved to in the level's second area")
      .Field("_IntroMap", &Stages::introMap)
      .Means("the intro map shown on the way in, if any")
      .Op("NextStage", &Stages::NextStage)
      .Means("runs the script of that stage number, if it has one")
      .Op("Startup", &Stages::Startup)
      .Op("InitGhost", &Stages::InitGhost)
      .Op("Death", &Stages::StartDeath)
      .Means("the player died: the death menu or the end scene")
      .Op("Respawn", &Stages::StartRespawn)
      .Means("the ghost caught the player: wake elsewhere, or die at the third catch")
      .Op("LoadLevel", &Stages::StartLoadLevel)
      .Means("fades out and loads the scene of that name");
}

// Must run before StartupRoutine, which relies on `settings` and `vrMode`. Without a settings
// object `settings` and `pp` stay null, and later code tests for that.
void Stages::Awake() {
  management = GetComponent<Management>();
  if (nw::GameObject* s = scene().FindWithTag("Settings")) {
    settings = s->GetComponent<Settings>();
    if (settings) {
      difficulty = settings->difficulty;
      vrMode = settings->useVR;
    }
    pp = s->GetComponent<ScreenEffects>();
  } else {
    difficulty = Difficulty::Ghost;
  }
}

void Stages::Start() {
  goPlayer = scene().FindWithTag("Playr");
  player = goPlayer ? goPlayer->GetComponent<LevelPlayer>() : nullptr;
  // The menu is searched for among switched-off children too. Null here makes DeathEnding log a
  // warning instead of showing a menu.
  touchMenu = goPlayer ? goPlayer->GetComponentInChildren<InLevelMenu>(true) : nullptr;
  StartRoutine(StartupRoutine());
}

// Zero and negative numbers are ignored. A number without a table entry, such as 7, is logged and
// starts nothing.
void Stages::NextStage(int stage) {
  if (stage <= 0) return;
  const auto& table = StageTable();
  if (auto it = table.find(stage); it != table.end()) StartRoutine((this->*(it->second))());
  nw::Log::Info("Go To Stage " + std::to_string(stage));
}

void Stages::Startup() { StartRoutine(StartupRoutine()); }

nw::Routine Stages::StartupRoutine() {
  if (settings) settings->UpdateGraphics();
  if (!vrMode && player) player->ResetCamera(false);
  if (goPlayer)
    if (ViewVolume* view = goPlayer->GetComponentInChildren<ViewVolume>(true)) view->SwitchOn();
  // The fade takes its starting point from the current listener volume, so it has to be zeroed
  // first for the sound to rise from silence.
  nw::AudioListener::SetVolume(0);
  StartRoutine(FadeAudioListener(true, 0.2f));
  co_await nw::Wait(0.2);
  // The fade stops just short of its target, so full volume is set here explicitly.
  nw::AudioListener::SetVolume(1);
  co_await nw::Wait(0.5);
  if (player) player->Startup(true);
}

// The name is taken by value because the coroutine may outlive the caller's string. A `time` of
// zero or less starts the source at its full volume with no fade.
nw::Routine Stages::StartAudio(std::string name, float time) {
  nw::GameObject* g = scene().Find(name);
  if (!g) {
    nw::Log::Info("Cant find Audio GameObject");
    co_return;
  }
  nw::AudioSource* source = g->GetComponent<nw::AudioSource>();
  if (!source || source->isPlaying()) {
    // A source that already plays is left as it is.
    nw::Log::Info("GameObject has no AudioSource");
    co_return;
  }
  source->Stop();
  // The source's own volume is the level the fade returns to, so it must be read before it is
  // zeroed.
  const float v = source->volume();
  source->SetVolume(0);
  source->Play();
  if (time > 0)
    StartRoutine(FadeAudio(source, v, time));
  else
    source->SetVolume(v);
}

// Fades a source out, stops it, then restores the volume it had, so that a later StartAudio reads
// the right target. The wait is at least 2 seconds: a `time` of 0.5 waits 2, a `time` of 3 waits
// 3.
nw::Routine Stages::StopAudio(std::string name, float time) {
  nw::GameObject* g = scene().Find(name);
  if (!g) {
    nw::Log::Info("Cant find Audio GameObject");
    co_return;
  }
  nw::Ref<nw::AudioSource> source = g->GetComponent<nw::AudioSource>();
  if (!source) {
    nw::Log::Info("GameObject has no AudioSource");
    co_return;
  }
  const float v = source->volume();
  if (time > 0) {
    nw::RoutineHandle fade = StartRoutine(FadeAudio(source, 0, time));
    // Long fades must end before the volume is put back, or the next start plays silently.
    co_await nw::Wait(std::max(2.0, static_cast<double>(time)));
    // A fade still running would write over the volume restored below.
    StopRoutine(fade);
  }
  // The source may have been destroyed during the wait.
  if (!source) co_return;
  source->Stop();
  source->SetVolume(v);
}

// Moves the volume in a straight line from its present value towards `myValue`. `myTime` is a
// divisor and must be above zero; StartAudio and StopAudio check that before they call.
nw::Routine Stages::FadeAudio(nw::Ref<nw::AudioSource> volSource, float myValue, float myTime) {
  if (!volSource) co_return;
  const float start = volSource->volume();
  float t = 0;
  while (t < 1) {
    if (!volSource) co_return;
    volSource->SetVolume(start + (myValue - start) * t);
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / myTime;
  }
}

// The last write happens while t is still below 1, so the target itself is not set. With 0.05 s
// frames and `myTime` 0.2, t runs 0, 0.25, 0.5, 0.75 and a fade from 0 to 1 ends at 0.75. Callers
// that need the exact level set it afterwards.
nw::Routine Stages::FadeAudioListener(bool enable, float myTime) {
  const float start = nw::AudioListener::volume();
  const float target = enable ? 1.0f : 0.0f;
  float t = 0;
  while (t < 1) {
    nw::AudioListener::SetVolume(start + (target - start) * t);
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / myTime;
  }
}

// Moves the player's object at once; a caller that awaits this resumes one second later.
nw::Routine Stages::SetPosition(nw::Vec3 newPosition) {
  if (goPlayer) goPlayer->transform().SetPosition(newPosition);
  if (player) player->OpenEyes();
  co_await nw::Wait(1.0);
}

void Stages::Blur(bool on) {
  if (!pp) return;
  if (on)
    pp->BlurOn();
  else
    pp->BlurOff();
}

// Blur comes at 0.6 s, the eyes close at 1.0 s, and the ending follows at 3.0 s, when the
// two-second listener fade has had its time.
nw::Routine Stages::Death() {
  co_await nw::Wait(0.6);
  Blur(true);
  co_await nw::Wait(0.4);
  StartRoutine(StartAudio("Lose", 0));
  if (player) player->CloseEyes();
  StartRoutine(FadeAudioListener(false, 2));
  co_await nw::Wait(2.0);
  co_await DeathEnding();
}

// The last step of a death: control comes back for the menu, then the death menu or, in headset
// play and in developer mode, the death scene.
nw::Routine Stages::DeathEnding() {
  if (player) player->EnableControls();
  // A level without settings takes the same way as headset play.
  if (!settings || vrMode) {
    engine().scenes().LoadScene("Level_End_Death");
    co_return;
  }
  if (touchMenu)
    touchMenu->LoadDeathMenu();
  else
    nw::Log::Warning("No TouchMenu below the player: no death menu");
}

void Stages::InitGhost() {
  nw::GameObject* g = scene().FindWithTag("Ghost");
  LevelGhost* ghost = g ? g->GetComponent<LevelGhost>() : nullptr;
  if (!ghost) {
    nw::Log::Warning("No Ghost in this level");
    return;
  }
  // Without settings the ghost gets Medium.
  ghost->InitGhost(settings ? settings->difficulty : Difficulty::Medium);
}

// `attempt` starts at 1. The first catch makes it 2: Corpse1, child 1, yaw 90 and WakeUp2. The
// second makes it 3: Corpse2, child 2, yaw 270 and WakeUp3. The third makes it 4 and ends in
// DeathEnding.
nw::Routine Stages::Respawn() {
  ++attempt;
  // Kept locally so that the choices below hold across the waits, even if `attempt` changes
  // meanwhile.
  const int caught = attempt;
  nw::Ref<nw::GameObject> objects = scene().FindWithTag("Objects");
  nw::Ref<nw::GameObject> respawn = scene().FindWithTag("RespawnPosition");
  co_await nw::Wait(1.6);
  Blur(true);
  co_await nw::Wait(2.4);
  // On the last catch the "Lose" sting plays before the listener fades, so that it is heard.
  if (caught > 3) StartRoutine(StartAudio("Lose", 0));
  if (player) player->CloseEyes();
  StartRoutine(FadeAudioListener(false, 1));
  co_await nw::Wait(1.0);

  nw::AudioListener::SetVolume(0);
  // The ghost is moved away while the player's eyes are closed, on the last catch as well.
  if (nw::GameObject* g = scene().FindWithTag("Ghost"))
    if (auto* ghost = g->GetComponent<LevelGhost>()) ghost->ResetPosition();
  if (caught > 3) {
    if (settings) settings->StopTimer();
    co_await nw::Wait(1.0);
    co_await DeathEnding();
    co_return;
  }
  const bool first = caught < 3;
  const char* corpseName = first ? "Corpse1" : "Corpse2";
  const int pointIndex = first ? 1 : 2;
  const float yaw = first ? 90.0f : 270.0f;
  const std::string wakeSound = first ? "WakeUp2" : "WakeUp3";

  if (goPlayer) {
    auto* physics = nw::PhysicsWorld::Of(engine());
    nw::RaycastHit hit;
    // The corpse goes where the player was caught, so this must run before SetNewPosition moves
    // them. With no floor within 1 unit below, or on a stair, the corpse stays where it is.
    if (physics && physics->Raycast(goPlayer->transform().position(), {0, -1, 0}, hit, 1.0f,
                                    nw::layers::GetMask({"Default", "CopiedLightmap"})) &&
        !hit.gameObject->CompareTag("Stair")) {
      if (nw::GameObject* corpse = ChildOf(objects.get(), corpseName)) corpse->transform().SetPosition(hit.point);
    }
  }
  // Child 0 is not used here; the catches take children 1 and 2, hence the three children the
  // warning asks for.
  nw::Transform* point = respawn ? respawn->transform().GetChild(pointIndex) : nullptr;
  if (!point) {
    nw::Log::Warning("RespawnPosition needs three children: the player stays where the ghost left them");
  } else if (player) {
    player->SetNewPosition(point->position(), true);
  }
  if (player) {
    player->SetCameraYRotation(yaw);
    player->ShowHands();
  }
  co_await nw::Wait(0.5);
  if (player) player->Startup(false);
  Blur(false);
  StartRoutine(FadeAudioListener(true, 1));
  co_await nw::Wait(1.0);
  nw::AudioListener::SetVolume(1);
  StartRoutine(StartAudio(wakeSound, 0.2f));
  co_await nw::Wait(5.3);
}

// The scene name is taken by value because it is needed again after the one-second wait, which
// leaves time for the eyes to close and the sound to fade.
nw::Routine Stages::LoadLevel(std::string sceneName) {
  if (player) player->CloseEyes();
  StartRoutine(FadeAudioListener(false, 0.1f));
  co_await nw::Wait(1.0);
  engine().scenes().LoadScene(sceneName);
}
