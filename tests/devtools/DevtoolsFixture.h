#pragma once
// A content folder of its own in a temporary directory, with scene and prefab files a test writes
// and rewrites, and an engine that reads its scenes from there.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace nw::test {

class ContentFolder {
 public:
  ContentFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nightwake-content-XXXXXX").string();
    if (char* d = mkdtemp(tmpl.data())) root_ = d;
    std::filesystem::create_directories(root_ + "/scenes");
    std::filesystem::create_directories(root_ + "/prefabs");
  }
  ~ContentFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  const std::string& root() const { return root_; }
  // Writes <root>/<relative>, replacing what was there.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ + "/" + relative, std::ios::trunc) << text;
  }
  std::unique_ptr<Engine> MakeEngine() const {
    RuntimeOptions o;
    o.contentDir = root_;
    o.dataDir = root_ + "/data";
    return CreateEngine(std::move(o));
  }

 private:
  std::string root_;
};

// A component with a field of each kind a designer edits: a number, a text, a position, a list
// and a reference to another object.
class Gadget : public Component {
  NW_COMPONENT(Gadget)
 public:
  static void Describe(TypeBuilder<Gadget>& t) {
    t.Field("power", &Gadget::power)
        .Field("label", &Gadget::label)
        .Field("offset", &Gadget::offset)
        .Field("steps", &Gadget::steps)
        .Field("partner", &Gadget::partner);
  }
  float power = 1;
  std::string label = "gadget";
  Vec3 offset{0.0f};
  std::vector<int> steps;
  Ref<GameObject> partner;
};

}  // namespace nw::test
