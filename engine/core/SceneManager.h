#pragma once
// Loading scenes by name. A load replaces every object that does not survive scene loads with the
// scene's objects, at the end of the frame. Scene files live in <content>/scenes/<Name>.json and
// prefabs in <content>/prefabs/<Name>.json; tests may register documents in memory instead.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/SceneLoader.h"

namespace nw {

class Engine;

// An asynchronous load. Progress climbs to 0.9 while the scene is read and checked; with
// allowSceneActivation the scene then replaces the current one at the end of that frame and the
// load is done. Allowing activation at any time, before or after 0.9, always completes.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string name_;
  std::shared_ptr<const Json> doc_;  // read, waiting for activation
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);

  // At the end of this frame.
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  // At once (start-up and tests). A refused scene changes nothing; the message says why.
  bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
  const std::string& activeSceneName() const { return active_; }
  // Reads the active scene and its prefabs from their files again and replaces the running scene
  // with them (the designer's reload). A refused file changes nothing: the running scene and the
  // prefabs read before stay.
  bool ReloadActiveScene(std::string* error = nullptr);

  // In-memory documents take precedence over files.
  void RegisterScene(const std::string& name, const std::string& jsonText);
  void RegisterPrefab(const std::string& name, const std::string& jsonText);
  // A folder with prefabs/ like the content folder's, searched after it (the imported models).
  void AddPrefabSearchPath(std::string folder) { prefabSearchPath_.push_back(std::move(folder)); }
  // Reads and parses a scene document; null with a message on failure.
  std::optional<Json> ReadScene(const std::string& name, std::string& error);
  PrefabSource prefabSource();

  // End of frame: performs the pending load.
  void ProcessPending();

  // Functions that run once per process, just before the first scene loads.
  static void RunBeforeFirstSceneLoad(void (*fn)());

 private:
  bool Replace(const std::string& name, const Json& doc, std::string& error);
  std::optional<Json> ReadDocument(const std::string& folder, const std::string& name,
                                   const std::map<std::string, std::string>& memory,
                                   std::string& error);

  Engine& engine_;
  std::string active_;
  std::optional<std::string> pending_;
  std::shared_ptr<AsyncLoad> async_;
  std::map<std::string, std::string> sceneTexts_;
  std::map<std::string, std::string> prefabTexts_;
  std::vector<std::string> prefabSearchPath_;
  std::map<std::string, std::shared_ptr<const Json>> prefabCache_;
};

}  // namespace nw
