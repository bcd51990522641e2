#pragma once
// The main menu of the standalone headset ("Oculus_MainMenu"): words standing in the dark bedroom,
// worked by the gaze (a GazePointer on the camera). Three save slots, each a new game or the saved
// game with its date; a slot's "delete" asks once more; the difficulty between two arrows. The
// headset build leaves through the headset's own system menu, so there is no quit here.
//
// Layout below this object, by name: "Slots" > "Slot_1".."Slot_3" (text meshes) each with a child
// "Delete"; "Confirm" > "Question"; "Difficulty" > "Value"; "Loading" (shown while the level loads).
// Buttons are objSpriteBtn on the "Tool" layer calling ChooseSlot(n), AskDelete(n), DeleteYes,
// DeleteNo, DifficultyLeft, DifficultyRight.
#include <string>

#include "engine/core/Component.h"

namespace nw {
class AudioSource;
class TextMesh;
struct AudioClip;
}  // namespace nw
class Settings;

class HeadsetMainMenu : public nw::Component {
  NW_COMPONENT(HeadsetMainMenu)
 public:
  static void Describe(nw::TypeBuilder<HeadsetMainMenu>& t);
  void Start() override;

  void ChooseSlot(int slot);
  void AskDelete(int slot);
  void DeleteYes();
  void DeleteNo();
  void DifficultyLeft();
  void DifficultyRight();
  void Refresh();

  std::shared_ptr<const nw::AudioClip> clickSound;
  bool loading() const { return loading_; }

 private:
  nw::Routine LoadLevel(std::string sceneName);
  void Click();
  void Show(const std::string& path, bool on);
  nw::TextMesh* TextAt(const std::string& path) const;

  nw::Ref<Settings> settings_;
  nw::Ref<nw::AudioSource> sfx_;
  int deleteSlot_ = 0;
  bool loading_ = false;
};
