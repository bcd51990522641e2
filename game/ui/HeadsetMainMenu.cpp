/*
 * Runs a one-page menu whose words call the registered operations. Refresh rewrites the slot and
 * difficulty texts from the save files and Settings, so the operations that change either call it
 * afterwards. ChooseSlot stores the slot and the resume flag in Settings and hands the target
 * scene to LoadLevel, which fades picture and sound before it loads. While loading_ is set,
 * ChooseSlot and AskDelete do nothing.
 */
#include "game/ui/HeadsetMainMenu.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "engine/xr/ScreenFade.h"
#include "game/flow/Settings.h"
#include "game/ui/ListenerFade.h"
#include "game/ui/MenuTexts.h"
#include "game/ui/SaveSlots.h"

NW_REGISTER_COMPONENT(HeadsetMainMenu)

void HeadsetMainMenu::Describe(nw::TypeBuilder<HeadsetMainMenu>& t) {
  t.Summary(
      "The main menu of the standalone headset: words in the dark bedroom worked by the gaze; three save slots, delete, the difficulty.");
  t.Field("_ClickSound", &HeadsetMainMenu::clickSound)
      .Op("ChooseSlot", &HeadsetMainMenu::ChooseSlot)
      .Op("AskDelete", &HeadsetMainMenu::AskDelete)
      .Op("DeleteYes", &HeadsetMainMenu::DeleteYes)
      .Op("DeleteNo", &HeadsetMainMenu::DeleteNo)
      .Op("DifficultyLeft", &HeadsetMainMenu::DifficultyLeft)
      .Op("DifficultyRight", &HeadsetMainMenu::DifficultyRight);
}

void HeadsetMainMenu::Start() {
  settings_ = Settings::instance();
  sfx_ = GetComponent<nw::AudioSource>();
  if (Settings* s = settings_.get()) {
    // Everything from here on is headset play with the gaze.
    s->OculusVR = s->useVR = true;
    // The other input modes are switched off together, so a mode saved or chosen earlier does not
    // stay on beside the gaze.
    s->useKeyboard = s->useController = s->useVRTouch = false;
    s->StartXR();
  }
  Show("Confirm", false);
  Show("Loading", false);
  Refresh();
}

nw::TextMesh* HeadsetMainMenu::TextAt(const std::string& path) const {
  // The path is relative to this object. A missing child gives null, which the callers test, so a
  // scene without one of the words still runs.
  nw::Transform* t = transform().Find(path);
  return t ? t->gameObject().GetComponent<nw::TextMesh>() : nullptr;
}

void HeadsetMainMenu::Show(const std::string& path, bool on) {
  if (nw::Transform* t = transform().Find(path)) t->gameObject().SetActive(on);
}

void HeadsetMainMenu::Click() {
  if (nw::AudioSource* a = sfx_.get()) a->PlayOneShot(clickSound);
}

void HeadsetMainMenu::Refresh() {
  for (int n = 1; n <= save_slots::kSlots; ++n) {
    const std::string slot = "Slots/Slot_" + std::to_string(n);
    // Holds a value only if the slot is occupied and its file could be read; otherwise the line
    // reads "new game" and its delete word is hidden.
    const std::optional<SaveTypeGame> game =
        save_slots::Occupied(engine(), n) ? save_slots::Read(engine(), n) : std::nullopt;
    if (nw::TextMesh* text = TextAt(slot))
      text->SetText(game ? "Slot " + std::to_string(n) + "   " + game->date + "  " + game->time
                         : "Slot " + std::to_string(n) + "   new game");
    Show(slot + "/Delete", game.has_value());
  }
  if (nw::TextMesh* value = TextAt("Difficulty/Value"); value && settings_)
    value->SetText(DifficultyDetails(settings_->difficulty).headline);
}

void HeadsetMainMenu::ChooseSlot(int slot) {
  Settings* s = settings_.get();
  // loading_ is set below before the routine starts, so a second press during the fade cannot
  // start another load.
  if (loading_ || !s || slot < 1 || slot > save_slots::kSlots) return;
  Click();
  s->savegameSlot = slot;
  s->loadNextStage = save_slots::Occupied(engine(), slot);
  // Saves the slot and the resume flag, and with them the difficulty, since the arrows change it
  // only in memory.
  s->SaveSettings();
  loading_ = true;
  StartRoutine(LoadLevel(s->loadNextStage ? save_slots::ResumeTarget(engine(), *s) : save_slots::NewGameTarget(*s)));
}

void HeadsetMainMenu::AskDelete(int slot) {
  if (loading_ || slot < 1 || slot > save_slots::kSlots) return;
  // DeleteYes takes no argument, so the slot asked about is kept here until DeleteNo sets it back
  // to 0.
  deleteSlot_ = slot;
  if (nw::TextMesh* q = TextAt("Confirm/Question")) q->SetText("Delete slot " + std::to_string(slot) + "?");
  Show("Slots", false);
  Show("Difficulty", false);
  Show("Confirm", true);
  Click();
}

void HeadsetMainMenu::DeleteYes() {
  save_slots::Delete(engine(), deleteSlot_);
  // Closes the question the same way as a "no". The delete has to come first: DeleteNo clears
  // deleteSlot_, and its Refresh should find the slot already emptied.
  DeleteNo();
}

void HeadsetMainMenu::DeleteNo() {
  deleteSlot_ = 0;
  Show("Confirm", false);
  Show("Slots", true);
  Show("Difficulty", true);
  Refresh();
  Click();
}

void HeadsetMainMenu::DifficultyLeft() {
  if (Settings* s = settings_.get()) s->difficulty = StepSetting(s->difficulty, -1);
  Refresh();
  Click();
}

void HeadsetMainMenu::DifficultyRight() {
  if (Settings* s = settings_.get()) s->difficulty = StepSetting(s->difficulty, 1);
  Refresh();
  Click();
}

nw::Routine HeadsetMainMenu::LoadLevel(std::string sceneName) {
  Show("Slots", false);
  Show("Difficulty", false);
  Show("Loading", true);
  if (nw::Camera* cam = nw::Camera::main(engine()))
    if (auto* fade = cam->GetComponent<nw::ScreenFade>()) fade->FadeToBlack();
  // Runs beside this routine; its 1.5 s is shorter than the 2 s wait below, which leaves time for
  // the sound to go down before the load begins.
  StartRoutine(ListenerFade(&engine().time(), false, 1.5f));
  co_await nw::Wait(2);
  std::shared_ptr<nw::AsyncLoad> load = engine().scenes().LoadSceneAsync(sceneName);
  while (!load->isDone() && !load->failed()) co_await nw::NextFrame();
  if (load->failed()) {
    nw::Log::Error("HeadsetMainMenu: the scene " + sceneName + " does not load");
    loading_ = false;
  }
}
