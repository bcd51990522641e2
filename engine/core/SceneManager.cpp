#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/FileKind.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace nw {

namespace {
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

void SceneManager::RegisterScene(const std::string& name, const std::string& jsonText) {
  sceneTexts_[name] = jsonText;
}

void SceneManager::RegisterPrefab(const std::string& name, const std::string& jsonText) {
  prefabTexts_[name] = jsonText;
  prefabCache_.erase(name);
}

std::optional<Json> SceneManager::ReadDocument(const std::string& folder, const std::string& name,
                                               const std::map<std::string, std::string>& memory,
                                               std::string& error) {
  const std::string file = name + ".json";
  // Names come from scene data and save games: keep them to plain names inside the content folder.
  if (!ValidName(name)) {
    error = "'" + name + "' is not a valid " + (folder == "scenes" ? "scene" : "prefab") + " name";
    return std::nullopt;
  }
  std::string text;
  if (auto it = memory.find(name); it != memory.end()) {
    text = it->second;
  } else {
    // The content folder first; prefabs also in the folders the build writes (imported models).
    std::string path = engine_.config().contentDir + "/" + folder + "/" + file;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && folder == "prefabs")
      for (const std::string& extra : prefabSearchPath_)
        if (std::filesystem::exists(extra + "/prefabs/" + file, ec)) {
          path = extra + "/prefabs/" + file;
          break;
        }
    if (!std::filesystem::exists(path, ec)) {
      error = file + ": no such " + (folder == "scenes" ? "scene" : "prefab") + " (" +
              engine_.config().contentDir + "/" + folder + "/" + file + ")";
      return std::nullopt;
    }
    // A named pipe or a device would keep the game waiting for ever.
    if (auto problem = NotARegularFile(path)) {
      error = file + ": " + path + " " + *problem;
      return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = file + ": cannot read " + path;
      return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  return ReadJsonStrict(text, file, error);
}

std::optional<Json> SceneManager::ReadScene(const std::string& name, std::string& error) {
  return ReadDocument("scenes", name, sceneTexts_, error);
}

PrefabSource SceneManager::prefabSource() {
  return [this](const std::string& name, std::string& error) -> const Json* {
    if (auto it = prefabCache_.find(name); it != prefabCache_.end()) return it->second.get();
    auto doc = ReadDocument("prefabs", name, prefabTexts_, error);
    if (!doc) return nullptr;
    auto& cached = prefabCache_[name];
    cached = std::make_shared<const Json>(std::move(*doc));
    return cached.get();
  };
}

bool SceneManager::Replace(const std::string& name, const Json& doc, std::string& error) {
  // Built before the current scene goes, so that a refused scene leaves it standing; the new
  // objects' hooks run once the old ones are gone.
  std::optional<SceneLoader::Staged> staged =
      SceneLoader::Stage(engine_.scene(), name + ".json", doc, prefabSource(), error);
  if (!staged) return false;
  engine_.scene().DestroyAllButSurvivors();
  // Named before it stands: the creation hooks of its objects ask which scene they are in.
  active_ = name;
  staged->Commit();
  engine_.NotifySceneLoaded(name);
  return true;
}

namespace {
std::vector<void (*)()>& BeforeFirstLoad() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
bool g_firstLoadDone = false;
}  // namespace

void SceneManager::RunBeforeFirstSceneLoad(void (*fn)()) { BeforeFirstLoad().push_back(fn); }

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
  if (!g_firstLoadDone) {
    g_firstLoadDone = true;
    for (auto fn : BeforeFirstLoad()) fn();
  }
  std::string err;
  auto doc = ReadScene(name, err);
  const bool ok = doc && Replace(name, *doc, err);
  if (!ok && error) *error = err;
  return ok;
}

bool SceneManager::ReloadActiveScene(std::string* error) {
  auto before = std::move(prefabCache_);
  prefabCache_.clear();
  const std::string name = active_;
  if (LoadSceneNow(name, error)) return true;
  prefabCache_ = std::move(before);
  return false;
}

void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  // A newer request replaces a pending one; the old one ends unactivated, so that whoever polls
  // it does not wait for ever.
  if (async_) {
    async_->failed_ = async_->done_ = true;
    async_->progress_ = 1;
  }
  async_ = std::make_shared<AsyncLoad>();
  async_->name_ = name;
  return async_;
}

void SceneManager::ProcessPending() {
  if (pending_) {
    const std::string name = *pending_;
    pending_.reset();
    std::string err;
    if (!LoadSceneNow(name, &err)) Log::Error("Scene load refused: " + err);
    return;
  }
  if (!async_) return;
  AsyncLoad& op = *async_;
  if (!op.doc_) {
    std::string err;
    auto doc = ReadScene(op.name_, err);
    if (!doc) {
      Log::Error("Scene load refused: " + err);
      op.failed_ = op.done_ = true;
      op.progress_ = 1;
      async_.reset();
      return;
    }
    op.doc_ = std::make_shared<const Json>(std::move(*doc));
    op.progress_ = 0.9f;
    return;  // activation comes no earlier than the next frame, as on a real device
  }
  if (!op.allowSceneActivation) return;
  std::string err;
  auto keep = async_;
  async_.reset();
  if (!Replace(op.name_, *op.doc_, err)) {
    Log::Error("Scene load refused: " + err);
    op.failed_ = true;
  }
  op.progress_ = 1;
  op.done_ = true;
}

}  // namespace nw
