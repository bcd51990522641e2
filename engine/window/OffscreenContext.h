#pragma once
// An OpenGL 3.3 core context with no display at all: EGL on Mesa's surfaceless platform (falling
// back to the default EGL display), so screenshots, tests and benchmarks draw on a machine without
// an X server. The context is current on the creating thread while the object lives; drawing goes
// into framebuffer objects the renderer makes.
#include <memory>
#include <string>

namespace nw {

class OffscreenContext {
 public:
  // Null with a message when no EGL display or no GL 3.3 core context can be had.
  static std::unique_ptr<OffscreenContext> Create(std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // "Mesa ... llvmpipe ..." or whatever the driver calls itself.
  const std::string& rendererName() const { return rendererName_; }

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string rendererName_;
};

}  // namespace nw
