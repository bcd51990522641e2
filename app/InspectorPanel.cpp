/*
 * Builds the inspector's widgets anew each frame and writes edits straight back to the live
 * objects. The three sections share one selection: DrawLastUse may move it to the object looked
 * at, DrawTree to a clicked row, and DrawObject edits whatever it then holds. The tree's open rows
 * are kept here by instance id and not in Dear ImGui, so that Select can open the way to an
 * object.
 */
#include "app/InspectorPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/devtools/FieldEditor.h"
#include "engine/devtools/SceneOutline.h"
#include "engine/devtools/UseReports.h"

namespace nw {

namespace {
const ImVec4 kRefused(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kQuiet(0.6f, 0.6f, 0.6f, 1.0f);
}  // namespace

void InspectorPanel::Draw(Engine& engine, const std::string& reloadMessage) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, io.DisplaySize.y - 20), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Inspector  (F1 closes, F5 reloads)")) {
    // Dear ImGui wants End after Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    return;
  }
  // Room for the longer field names beside their values.
  ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.55f);
  ImGui::Text("Scene %s, %.1f s", engine.scenes().activeSceneName().c_str(), engine.time().time);
  if (!reloadMessage.empty()) ImGui::TextWrapped("%s", reloadMessage.c_str());
  DrawLastUse(engine);
  if (ImGui::CollapsingHeader("Scene tree", ImGuiTreeNodeFlags_DefaultOpen)) DrawTree(engine);
  // Read after the reticle and the tree had their turn, so a new choice shows in the same frame.
  // With nothing selected the section is left out.
  if (GameObject* g = selected_.get()) {
    if (ImGui::CollapsingHeader("Object", ImGuiTreeNodeFlags_DefaultOpen)) DrawObject(*g);
  }
  ImGui::PopItemWidth();
  ImGui::End();
}

void InspectorPanel::DrawLastUse(Engine& engine) {
  const UseReports* reports = UseReports::Of(engine);
  if (!reports) return;
  GameObject* looked = reports->lookedAt();
  // Select runs only when the object changes; otherwise the tree would scroll back to it every
  // frame. Looking at nothing keeps the last selection.
  if (followReticle_ && looked && looked != selected_.get()) Select(looked);
  ImGui::Checkbox("Follow the reticle", &followReticle_);
  ImGui::SameLine();
  if (looked)
    ImGui::Text("%s (%.2f m)", looked->path().c_str(), reports->lookedAtDistance());
  else
    ImGui::TextColored(kQuiet, "the view rests on nothing");
  if (const auto& use = reports->lastRefusal()) {
    ImGui::TextColored(kRefused, "Last use refused, %.1f s ago:", engine.time().time - use->time);
    ImGui::TextWrapped("%s", Describe(*use).c_str());
  } else {
    ImGui::TextColored(kQuiet, "No use refused yet");
  }
}

// The tree opens the way to an object picked in the world and shows it.
void InspectorPanel::Select(GameObject* object) {
  selected_ = object;
  // Starts at the parent: the ancestors must be open for the row to exist, while the object's own
  // children stay as they were.
  for (GameObject* p = object ? object->parent() : nullptr; p; p = p->parent()) open_.insert(p->instanceId());
  scrollToSelected_ = true;
}

void InspectorPanel::DrawTree(Engine& engine) {
  ImGui::InputTextWithHint("##filter", "find by name", &filter_);
  OutlineOptions options;
  options.filter = filter_;
  // An id missing from open_ counts as collapsed, so the tree starts closed.
  options.collapsed = [this](const GameObject& g) { return open_.count(g.instanceId()) == 0; };
  const std::vector<OutlineRow> rows = SceneOutline(engine.scene(), options);
  ImGui::BeginChild("tree", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 14), true);
  const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
  // Puts the selected row in the middle: with rows 20 high the child window is 14 * 20 = 280 high,
  // and row 40 scrolls to 800 - 140 = 660. The request is dropped even when no row matches, as
  // when the filter hides the object.
  if (scrollToSelected_) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].object.get() == selected_.get())
        ImGui::SetScrollY(static_cast<float>(i) * rowHeight - ImGui::GetWindowHeight() * 0.5f);
    scrollToSelected_ = false;
  }
  ImGuiListClipper clipper;
  // Only the rows in view become widgets. The clipper and the scroll sum above both count on every
  // row having this same height.
  clipper.Begin(static_cast<int>(rows.size()), rowHeight);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const OutlineRow& row = rows[static_cast<size_t>(i)];
      GameObject* g = row.object.get();
      if (!g) continue;
      const uint64_t id = g->instanceId();
      // The extra 1 keeps the indent from being 0, which Dear ImGui takes to mean its default
      // spacing. Depth 0 gives 1, depth 2 gives 29.
      const float indent = 14.0f * static_cast<float>(row.depth) + 1.0f;
      ImGui::PushID(static_cast<int>(id));
      ImGui::Indent(indent);
      // The rows are a flat list indented by hand, so an open node pushes nothing and needs no
      // TreePop. OpenOnArrow leaves a click on the name free for selecting.
      ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_OpenOnArrow |
                                 ImGuiTreeNodeFlags_SpanAvailWidth;
      if (!row.hasChildren) flags |= ImGuiTreeNodeFlags_Leaf;
      if (selected_.get() == g) flags |= ImGuiTreeNodeFlags_Selected;
      // A filter shows the way to what it found, open.
      const bool wasOpen = !filter_.empty() || open_.count(id) > 0;
      // The open state is imposed from open_ each frame, so a different answer from TreeNodeEx
      // means that the user has just toggled the row.
      ImGui::SetNextItemOpen(wasOpen);
      if (!g->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kQuiet);
      const bool open = ImGui::TreeNodeEx("node", flags, "%s", g->name().c_str());
      if (!g->activeInHierarchy()) ImGui::PopStyleColor();
      // Under a filter a toggle changes nothing in open_, and the next frame shows the row open
      // again. A click that toggles does not select as well.
      if (open != wasOpen) {
        if (filter_.empty() && open) open_.insert(id);
        if (filter_.empty() && !open) open_.erase(id);
      } else if (ImGui::IsItemClicked()) {
        selected_ = g;
        // Otherwise the reticle would take the selection back on the next frame.
        followReticle_ = false;
      }
      ImGui::Unindent(indent);
      ImGui::PopID();
    }
  }
  ImGui::EndChild();
}

void InspectorPanel::DrawObject(GameObject& g) {
  ImGui::TextWrapped("%s", g.path().c_str());
  bool active = g.activeSelf();
  if (ImGui::Checkbox("active", &active)) g.SetActive(active);
  ImGui::SameLine();
  ImGui::Text("tag %s, layer %d", g.tag().c_str(), g.layer());
  Transform& t = g.transform();
  Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  // The widgets edit copies, and a setter is called only on a change. DragFloat3 writes three
  // floats from the address of x on, so x, y and z must lie side by side.
  if (ImGui::DragFloat3("position", &p.x, 0.01f)) t.SetLocalPosition(p);
  if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.SetLocalEulerAngles(e);
  if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.SetLocalScale(s);

  int index = 0;
  for (const auto& c : g.components()) {
    // The position tells two components of one type apart. It is raised here, so the keys below
    // count from 1: field "speed" of the first component of object 12 is "12/1/speed".
    ImGui::PushID(index++);
    const std::string header = c->type().name + (c->enabled() ? "" : " (disabled)");
    if (ImGui::TreeNodeEx("component", ImGuiTreeNodeFlags_DefaultOpen, "%s", header.c_str())) {
      for (const FieldView& f : FieldsOf(*c)) {
        const std::string key = std::to_string(g.instanceId()) + "/" + std::to_string(index) + "/" + f.name;
        std::string text = f.value;
        // Typing is held by the widget; Enter hands it to the component's description.
        if (ImGui::InputText(f.name.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
          const auto refusal = EditField(*c, f.name, text);
          // Only one refusal is remembered: an accepted edit clears it, whichever field it
          // belonged to, and a newer refusal replaces it.
          fieldKey_ = refusal ? key : "";
          fieldError_ = refusal.value_or("");
          if (refusal) Log::Warning("Inspector: " + g.path() + ": " + c->type().name + "." + f.name + ": " + *refusal);
        }
        if (key == fieldKey_) ImGui::TextColored(kRefused, "refused: %s", fieldError_.c_str());
      }
      // Operations without an argument, to try one now (open a door, go to the next stage).
      const ImGuiStyle& style = ImGui::GetStyle();
      const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
      bool first = true;
      for (const OpInfo& op : c->type().ops) {
        if (op.takes != "no argument") continue;
        const float width = ImGui::CalcTextSize(op.name.c_str()).x + style.FramePadding.x * 2;
        // Buttons flow like words: the next one stays on the line if it ends before the right
        // edge. With the last item ending at 300, spacing 8 and width 60, 368 fits a right edge of
        // 400 but not one of 360.
        if (!first && ImGui::GetItemRectMax().x + style.ItemSpacing.x + width < right) ImGui::SameLine();
        first = false;
        if (ImGui::SmallButton(op.name.c_str())) Invoke(*c, op.name);
      }
      // Belongs inside the branch, since a node pushes its level only when open.
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

}  // namespace nw
