/*
 * Turns an attempt to use an object into either its effects or a refusal. Action checks item,
 * stage and lock, calls Unlock when the lock can open, and then runs Interact in the same call;
 * otherwise the refusal is reported. Start works out the lock from `itemName` and `stageNumber`,
 * so these must be set before it runs. Interact plays animations and sounds, invokes the scene's
 * call list and runs the behaviours, after which the object may fade out and be destroyed. The
 * floating icon is a separate scene object that this component creates, moves and removes.
 */
#include "game/interaction/Interactable.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/devtools/UseReports.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/flow/Management.h"
#include "game/interaction/InteractionIcon.h"
#include "game/interaction/Interactable_Animation.h"
#include "game/interaction/Interactable_Audio.h"
#include "game/interaction/Interactable_UnlockRemove.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/objItemHands.h"
#include "game/interaction/Hand.h"

NW_REGISTER_COMPONENT(Interactable)

void Interactable::Describe(nw::TypeBuilder<Interactable>& t) {
  t.Summary(
      "What makes an object usable: its caption, its lock (an item by object name, or a stage), its icon, and the "
      "call list its use runs.");
  // Start overwrites the worked-out fields, so values entered for the unlock text and the two
  // depend flags do not last. It can set `locked` but does not clear it: an object locked by hand
  // with no item or stage is refused by Action each time.
  t.Field("_IconNumber", &Interactable::iconNumber)
      .Means("the touch action button's picture while focused: 1 hand, 2 grab, 3 crouch, 4 stand")
      .Field("_IconPosition", &Interactable::iconPosition)
      .Means("where the floating icon hangs, from the object's centre")
      .Field("interactOnCollision", &Interactable::interactOnCollision)
      .Means("used by walking into its trigger volume instead of by the action input")
      .Field("_Name", &Interactable::caption)
      .Means("the caption under the reticle; the object's name when empty")
      .Field("_UnlockText", &Interactable::unlockText_)
      .Means("the caption while the item it needs is at hand: \"Unlock \" and the caption")
      .Field("locked", &Interactable::locked_)
      .Means("refuses every use until unlocked (set at start when an item or a stage is needed)")
      .Field("dependOnItem", &Interactable::dependOnItem_)
      .Means("needs an item (worked out: itemName is not empty)")
      .Field("itemName", &Interactable::itemName)
      .Means("the item this lock needs: the exact, case-sensitive NAME OF THE ITEM'S OBJECT (not its caption)")
      .Field("_UseUpItem", &Interactable::useUpItem)
      .Means("the item is spent when the lock opens")
      .Field("dependOnStage", &Interactable::dependOnStage_)
      .Means("needs a stage (worked out: stageNumber > 0)")
      .Field("stageNumber", &Interactable::stageNumber)
      .Means("the stage of the story at which it can be used; 0 for any").Range(0, 105)
      .Field("_PermanentUnlock", &Interactable::permanentUnlock)
      .Means("once unlocked it stays usable; false: it can be used once")
      .Field("_used", &Interactable::used_)
      .Means("a use-once object was used")
      .Field("_DestroyAfter", &Interactable::destroyAfter)
      .Means("fades out and goes away after its use")
      .Field("_IconPrefab", &Interactable::iconPrefab)
      .Means("the floating icon to make (the InteractionIcon prefab)")
      .Field("_isFading", &Interactable::isFading_)
      .Field("_Collider", &Interactable::collider)
      .Means("the collider the view ray finds: its own, else its first child's")
      .Field("avCollision", &Interactable::avCollision_)
      .Means("true while the player stands in its trigger volume")
      .Field("actionEvent", &Interactable::actionEvent)
      .Means("the calls a use runs, after the behaviours on the object")
      .Field("_HandItemIconY", &Interactable::handItemIconY_)
      .Means("the icon's height over a hand item while it moves")
      .Op("Action", &Interactable::Action)
      .Means("an attempt to use it: checks the lock, then runs Interact")
      .Op("Interact", &Interactable::Interact)
      .Means("runs the behaviours on the object and its actionEvent, lock or not")
      .Op("ReticleFocus", &Interactable::ReticleFocus)
      .Op("ReticleDeFocus", &Interactable::ReticleDeFocus)
      .Op("GenerateIcon", &Interactable::GenerateIcon)
      .Means("makes the floating icon again")
      .Op("DestroyIcon", &Interactable::DestroyIcon)
      .Means("removes the floating icon")
      .Op("Destroy", &Interactable::Destroy)
      .Means("removes the icon and the whole object")
      .Op("FadeToAlpha", &Interactable::FadeToAlpha);
}

// Renderers and collider are gathered here because Start needs them to place the icon through
// GetCenter.
void Interactable::Awake() {
  GetRenderers();
  GetCollider();
  if (!collider) nw::Log::Info("Cant get collider on" + gameObject().name());
}

// Switched-off children are included, so parts shown later fade along with the rest.
void Interactable::GetRenderers() {
  renderers_.clear();
  for (nw::Renderer* r : gameObject().GetComponentsInChildren<nw::Renderer>(true)) renderers_.push_back(r);
}

// Keeps a collider that is already set. Otherwise the object's own comes first, then the first
// direct child that has one; deeper levels are not searched.
void Interactable::GetCollider() {
  if (collider) return;
  collider = GetComponent<nw::Collider>();
  if (collider) return;
  for (nw::Transform* child : transform().children()) {
    if (auto* c = child->gameObject().GetComponent<nw::Collider>()) {
      collider = c;
      return;
    }
  }
}

void Interactable::Start() {
  gameObject().SetTag("Interactable");
  if (nw::GameObject* objects = scene().FindWithTag("Objects")) {
    nw::Transform* icons = objects->transform().Find("InteractableIcons");
    // The icon container is shared: the first object to need it creates it, and later ones find it
    // by name.
    if (!icons) icons = &scene().CreateGameObject("InteractableIcons", &objects->transform())->transform();
    intIcons_ = &icons->gameObject();
    GenerateIcon(true);
  } else {
    nw::Log::Info("Objects Missing!");
  }
  // The caption must be settled before the unlock text is built from it: an object named Drawer
  // with no caption gets "Unlock Drawer".
  if (caption.empty()) caption = gameObject().name();
  unlockText_ = "Unlock " + caption;
  dependOnItem_ = !itemName.empty();
  dependOnStage_ = stageNumber > 0;
  if (dependOnItem_ || dependOnStage_) locked_ = true;

  if (nw::GameObject* m = scene().FindWithTag("Management")) management_ = m->GetComponent<Management>();
  audioSource_ = GetComponent<nw::AudioSource>();
  if (!audioSource_) {
    // Added when missing, so that the behaviours and RemoveRoutine have a source to work with; it
    // must not play by itself.
    audioSource_ = gameObject().AddComponent<nw::AudioSource>();
    audioSource_->SetPlayOnAwake(false);
  }
  for (auto* c : gameObject().GetComponents<Interactable_Audio>()) interactableAudio_.push_back(c);
  for (auto* c : gameObject().GetComponents<Interactable_Animation>()) interactableAnimation_.push_back(c);
  for (auto* c : gameObject().GetComponents<Interactable_UnlockRemove>()) interactableUnlockRemove_.push_back(c);

  player_ = scene().FindWithTag("Playr");
  if (player_) {
    inventory_ = player_->GetComponentInChildren<Inventory>(true);
    hand_ = player_->GetComponentInChildren<Hand>(true);
  }
  if (!management_) {
    nw::Log::Info("Cant Find Management!");
    // Leave no icon behind that nothing would ever light or remove.
    DestroyIcon();
    // Removes this component alone; the object stays in the scene but can no longer be used
    // through it.
    scene().Destroy(this);
    return;
  }
  // A height of zero counts as not set and becomes 0.3.
  handItemIconY_ = iconPosition.y != 0 ? iconPosition.y : 0.3f;
}

void Interactable::Update() {
  // A hand item carried about takes its icon along.
  if (!icon_ || !iconObject_) return;
  // The icon is placed again only while the item moves, straight above its centre along the
  // world's y axis; the x and z of `iconPosition` are not applied here.
  objItemHands* hands = GetComponent<objItemHands>();
  if (hands && hands->IsMoving())
    iconObject_->transform().SetPosition(GetCenter() + nw::Vec3{0, handItemIconY_, 0});
}

// True when no item is needed. Otherwise the item may be in the inventory or in the hand.
bool Interactable::ItemCarried() const {
  if (!dependOnItem_) return true;
  return (inventory_ && inventory_->CheckForItemName(itemName)) || (hand_ && hand_->CheckForItemName(itemName));
}

// The stage must match exactly, not merely be reached: with `stageNumber` 5 the check fails at
// stage 4 and again at stage 6.
bool Interactable::StageReached() const {
  return !dependOnStage_ || (management_ && stageNumber == management_->Stage);
}

void Interactable::Action() {
  // The item is only looked for here: it is used up in Unlock, once the lock really opens, so a
  // refused use (wrong moment of the story, an object already used) never costs the player it.
  const bool itemOk = ItemCarried();
  // Both answers are taken before Unlock. A key that Unlock spends therefore still counts for the
  // use below, and one press both opens the lock and uses the object.
  const bool stageOk = StageReached();
  if (locked_ && !used_) {
    if ((dependOnItem_ || dependOnStage_) && itemOk && stageOk)
      Unlock();
    else
      RefusedUse();
  }
  if (itemOk && stageOk && !locked_ && !used_)
    Interact();
  else
    ReportRefusal(itemOk, stageOk);
}

// One reason is given, the first that applies: used, then item, then stage, then a plain lock. If
// both the item and the stage are wrong, the report names the item. Nothing is recorded when there
// is no UseReports.
void Interactable::ReportRefusal(bool itemOk, bool stageOk) {
  auto* reports = nw::UseReports::Of(engine());
  if (!reports) return;
  nw::RefusedUse use;
  use.object = gameObject().path();
  use.time = engine().time().time;
  if (used_) {
    use.reason = nw::UseRefusal::AlreadyUsed;
  } else if (!itemOk) {
    use.reason = nw::UseRefusal::NeedsItem;
    use.item = itemName;
  } else if (!stageOk) {
    use.reason = nw::UseRefusal::WrongStage;
    use.stage = stageNumber;
    use.currentStage = management_ ? management_->Stage : 0;
  } else {
    use.reason = nw::UseRefusal::Locked;
  }
  reports->Refused(std::move(use));
}

void Interactable::Unlock() {
  // The item must be spent before the depend flags are cleared below. If the inventory and the
  // hand both have a match, the inventory's is used.
  if (dependOnItem_) {
    if (inventory_ && inventory_->CheckForItemName(itemName))
      inventory_->UseItem(itemName, useUpItem);
    else if (hand_)
      hand_->UseItem(itemName, useUpItem);
  }
  for (auto& a : interactableAudio_)
    if (a) a->Unlocked();
  // With a permanent unlock the conditions are dropped for good, so neither a spent item nor a
  // later stage closes the object again.
  if (permanentUnlock) {
    dependOnItem_ = false;
    dependOnStage_ = false;
  }
  for (auto& r : interactableUnlockRemove_)
    if (r) r->Action();
  // The lock opens last, so the calls above still find the object locked.
  locked_ = false;
}

// Called by Action for a locked object that has not been used. One that is used up is reported but
// gives no locked sound or animation.
void Interactable::RefusedUse() {
  for (auto& a : interactableAudio_)
    if (a) a->Locked();
  for (auto& a : interactableAnimation_)
    if (a) a->Locked();
  RunBehaviours([](InteractionBehaviour& b, const UseContext&) { b.OnRefusedUse(); }, {});
}

// Makes no check of lock, item or stage, so a direct call runs the effects regardless.
void Interactable::Interact() {
  nw::Log::Info("Interactable:Action");
  // Set before any effect runs, so an Action triggered from within them is refused.
  if (!permanentUnlock) used_ = true;
  for (auto& a : interactableAnimation_)
    if (a) a->Action();
  for (auto& a : interactableAudio_)
    if (a) a->Action();
  if (!actionEvent.empty()) actionEvent.Invoke();
  UseContext use;
  // Without a player the object's own position stands in.
  use.playerPosition = player_ ? player_->transform().position() : transform().position();
  use.interactOnCollision = interactOnCollision;
  RunBehaviours([](InteractionBehaviour& b, const UseContext& u) { b.OnUse(u); }, use);
  // One of the calls above may have switched the object off; the removal is then not started.
  if (destroyAfter && gameObject().activeInHierarchy()) StartRoutine(RemoveRoutine());
}

bool Interactable::HasBehaviour(const nw::GameObject& object, BehaviourKind kind) {
  for (InteractionBehaviour* b : object.GetComponents<InteractionBehaviour>())
    if (b->behaviourKind() == kind) return true;
  return false;
}

// Runs a hook in the order of kUseOrder, not in the order of the components. If the table lists
// kind A with `everyOne` and then kind B without it, components B1, A1, A2, B2 run as A1, A2, B1.
// A kind that is not in the table is not run.
void Interactable::RunBehaviours(void (*hook)(InteractionBehaviour&, const UseContext&), const UseContext& use) {
  // Held as a reference on the stack, so the loop can tell that the object is gone without
  // touching its members.
  nw::Ref<nw::GameObject> self = &gameObject();
  // Taken before the first runs: a behaviour added during the use waits for the next one.
  std::vector<nw::Ref<InteractionBehaviour>> behaviours;
  for (InteractionBehaviour* b : gameObject().GetComponents<InteractionBehaviour>()) behaviours.emplace_back(b);
  for (const UseSlot& slot : kUseOrder) {
    for (auto& b : behaviours) {
      if (!self) return;  // a behaviour may remove the object
      // An earlier hook may have removed this behaviour, which leaves its reference null.
      if (!b || b->behaviourKind() != slot.kind) continue;
      hook(*b, use);
      if (!slot.everyOne) break;
    }
  }
}

void Interactable::OnTriggerEnter(nw::Collider& other) {
  // `avCollision_` makes it one attempt per visit: another enter event does nothing until an exit
  // has cleared the flag.
  if (other.gameObject().CompareTag("AvCollider") && interactOnCollision && !avCollision_) {
    avCollision_ = true;
    Action();
  }
}

// The flag is cleared whatever `interactOnCollision` says, so switching that off during a visit
// does not leave it set.
void Interactable::OnTriggerExit(nw::Collider& other) {
  if (other.gameObject().CompareTag("AvCollider") && avCollision_) avCollision_ = false;
}

// Icons live apart from their objects, so an object that goes away takes its icon with it.
void Interactable::OnDisable() { DestroyIcon(); }
// Running after OnDisable is harmless, since the icon reference is already empty. Switching the
// object back on does not bring the icon back by itself; GenerateIcon has to be called.
void Interactable::OnDestroy() { DestroyIcon(); }

void Interactable::ReticleFocus() {
  if (icon_) icon_->Visible();
}

void Interactable::ReticleDeFocus() {
  if (icon_) icon_->Transparent();
}

void Interactable::GenerateIcon(bool startup) {
  // The old icon goes first, even if no new one can be made below.
  DestroyIcon();
  // Without the icons' home ("Objects") there is no icon at all.
  if (!iconPrefab || !intIcons_) return;
  // Cleared to force a fresh search, since GetCollider keeps what it has. This also replaces a
  // collider that was assigned by hand.
  collider.reset();
  GetCollider();
  nw::GameObject* copy = scene().Instantiate(*iconPrefab, GetCenter(), nw::math::Identity());
  // At start the icon uses the `iconPosition` offset, later a fixed 0.3 upwards: a centre at (2,
  // 1, 0) puts a regenerated icon at (2, 1.3, 0). The offset follows world axes, so the object's
  // rotation does not matter.
  copy->transform().Translate(startup ? iconPosition : nw::Vec3{0, 0.3f, 0}, nw::Space::World);
  copy->transform().SetParent(&intIcons_->transform(), true);
  iconObject_ = copy;
  icon_ = copy->GetComponent<InteractionIcon>();
  if (icon_) icon_->owner = &gameObject();
  // The template usually waits switched off in the scene.
  if (!copy->activeSelf()) copy->SetActive(true);
}

// Clearing both references makes repeated calls harmless and stops Update from moving an icon that
// is going away.
void Interactable::DestroyIcon() {
  if (iconObject_) scene().Destroy(iconObject_.get());
  iconObject_.reset();
  icon_.reset();
}

void Interactable::Destroy() {
  DestroyIcon();
  scene().Destroy(&gameObject());
}

// Uses the first renderer that still exists, not the combined bounds of them all, then the
// collider, then the object's position.
nw::Vec3 Interactable::GetCenter() {
  for (auto& r : renderers_)
    if (r) return r->bounds().center();
  if (collider) return collider->bounds().center();
  return transform().position();
}

// On an inactive object nothing happens and `isFading_` stays as it was.
void Interactable::FadeToAlpha(float aValue, float aTime) {
  if (gameObject().activeInHierarchy()) StartRoutine(FadeRoutine(aValue, aTime));
}

nw::Routine Interactable::FadeRoutine(float aValue, float aTime) {
  isFading_ = true;
  // The fade starts from the alpha of the first renderer with a material, and from 1 if that
  // material has neither colour property.
  float alpha = 1;
  for (auto& r : renderers_) {
    if (!r || !r->sharedMaterial()) continue;
    auto m = r->sharedMaterial();
    if (m->HasProperty("_Color")) alpha = m->GetColor("_Color").a;
    else if (m->HasProperty("_BaseColor")) alpha = m->GetColor("_BaseColor").a;
    break;
  }
  float t = 0;
  while (true) {
    // Each step blends from the alpha already reached, not from the first one, so the fade runs
    // faster than a straight line. From 1 to 0 with `aTime` 1 and 0.1 s frames, alpha goes 1, 0.9,
    // 0.72, 0.504, 0.302 and ends at t = 0.8, before the full second.
    alpha = nw::math::Lerp(alpha, aValue, t);
    // Only the alpha changes: every material keeps its own colour while it fades.
    for (auto& r : renderers_) {
      if (!r) continue;
      for (auto& m : r->materials()) {
        const char* property = m->HasProperty("_BaseColor") ? "_BaseColor"
                               : m->HasProperty("_Color")    ? "_Color"
                                                             : nullptr;
        // A material with neither property keeps its look during the fade.
        if (!property) continue;
        nw::Color c = m->GetColor(property);
        c.a = alpha;
        m->SetColor(property, c);
      }
    }
    // Tested after the write, so the materials already carry the final alpha when the loop ends.
    if (std::fabs(alpha - aValue) < 0.01f || t >= 1) break;
    co_await nw::NextFrame();
    t += static_cast<float>(engine().time().deltaTime) / aTime;
  }
  isFading_ = false;
}

nw::Routine Interactable::RemoveRoutine() {
  // Switched off first, so the object cannot be aimed at or used again while it fades.
  if (collider) collider->SetEnabled(false);
  DestroyIcon();
  // Has to be started before the loop, which reads `isFading_` to decide when to destroy the
  // object.
  FadeToAlpha(0, 1);
  while (true) {
    // Both the sound and the fade must be over: with a 3-second sound the object stays, faded out,
    // for about two seconds after the fade. A looping sound would keep it in the scene until
    // something stops it.
    const bool sounding = audioSource_ && audioSource_->isPlaying();
    if (!sounding && !isFading_) {
      scene().Destroy(&gameObject());
      co_return;
    }
    co_await nw::NextFrame();
  }
}
