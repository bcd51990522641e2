/*
 * Sets up an engine on its own temporary data folder, steps it with a chosen delta and removes the
 * folder afterwards. Time moves only when a test steps the world, directly or through
 * StartHeadset. A scene is registered under its name before it is loaded by that name.
 */
#include "tests/support/TestWorld.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/persist/SaveStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/xr/XRManager.h"

namespace nw {

TestWorld::TestWorld(uint64_t seed) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "nightwake-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable string. If it fails,
  // dataDir_ stays empty and the destructor removes nothing.
  if (char* d = mkdtemp(tmpl.data())) dataDir_ = d;
  RuntimeOptions o;
  o.dataDir = dataDir_;
  o.seed = seed;
  engine_ = CreateEngine(std::move(o));
  // Tests make many stores; the real key derivation is for players' machines.
  if (auto* store = SaveStore::Of(*engine_)) store->SetKeyDerivationCost(KeyDerivationCost::Minimal);
}

TestWorld::~TestWorld() {
  // The engine goes first, so nothing in it still uses the folder when the folder is deleted.
  engine_.reset();
  std::error_code ec;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

Input& TestWorld::input() { return *engine_->Get<Input>(); }

void TestWorld::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void TestWorld::StepSeconds(double seconds, double dt) {
  // Rounds up to whole frames: 0.1 s at 1/64 is 6.4 and takes 7. The small subtraction keeps a
  // quotient a hair above 32 from costing a 33rd frame.
  Step(static_cast<int>(std::ceil(seconds / dt - 1e-9)), dt);
}

bool TestWorld::LoadScene(const std::string& json, std::string* error, const std::string& name) {
  engine_->scenes().RegisterScene(name, json);
  return engine_->scenes().LoadSceneNow(name, error);
}

GameObject* TestWorld::Create(const std::string& name, Transform* parent) {
  return scene().CreateGameObject(name, parent);
}

void TestWorld::StartHeadset() {
  XRManager* xr = XRManager::Of(*engine_);
  xr->InitializeLoader();
  // The extra frame takes the loader past its initialization count before the subsystems start.
  Step(xr->initializationFrames + 1);
  xr->StartSubsystems();
}

}  // namespace nw
