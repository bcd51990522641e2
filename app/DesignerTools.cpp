#include "app/DesignerTools.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/devtools/ContentWatch.h"
#include "engine/devtools/HotReload.h"
#include "engine/window/GameWindow.h"

namespace nw {

namespace {
constexpr double kNoticeSeconds = 8;
constexpr size_t kNoticeWidth = 100;  // characters a line
}  // namespace

DesignerTools::DesignerTools(Engine& engine, GameWindow& window, bool watch) : engine_(engine) {
  if (watch) watch_ = std::make_unique<ContentWatch>(engine.config().contentDir);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the panel opens where it always does; no file beside the game
  ImGui::StyleColorsDark();
  const bool events = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  imguiReady_ = events && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (events && !imguiReady_) ImGui_ImplSDL2_Shutdown();
  if (!imguiReady_) Log::Warning("Inspector: Dear ImGui does not start on this display; F1 shows nothing");
}

DesignerTools::~DesignerTools() {
  if (imguiReady_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
}

void DesignerTools::OnKey(SDL_Scancode key) {
  if (key == SDL_SCANCODE_F5) Reload();
  if (key == SDL_SCANCODE_F1 && imguiReady_) panelOpen_ = !panelOpen_;
}

bool DesignerTools::TakesEvent(const SDL_Event& e) {
  if (!panelOpen_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    // While the panel is open the mouse is the panel's: the view holds still, clicks use nothing.
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return true;
    // Typing into a field is not walking; a key let go always reaches the game, or it would stick.
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void DesignerTools::BeforeFrame(double realSeconds) {
  now_ = realSeconds;
  if (watch_ && watch_->Poll(realSeconds)) Reload();
}

void DesignerTools::Reload() {
  const ReloadResult r = ReloadScene(engine_);
  reloadMessage_ = r.message;
  reloadRefused_ = !r.reloaded;
  reloadAt_ = now_;
}

std::vector<std::string> DesignerTools::Notices(double realSeconds) const {
  if (!reloadRefused_ || realSeconds - reloadAt_ > kNoticeSeconds) return {};
  // Broken at spaces, so that a long path stays on the screen.
  std::vector<std::string> lines{""};
  size_t from = 0;
  while (from < reloadMessage_.size()) {
    size_t to = reloadMessage_.find(' ', from);
    if (to == std::string::npos) to = reloadMessage_.size();
    const std::string word = reloadMessage_.substr(from, to - from);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > kNoticeWidth) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
    from = to + 1;
  }
  lines.push_back("The scene plays on as it was; mend the file and press F5.");
  return lines;
}

void DesignerTools::Draw() {
  if (!panelOpen_ || !imguiReady_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  panel_.Draw(engine_, reloadMessage_);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace nw
