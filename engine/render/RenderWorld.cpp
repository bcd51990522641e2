/*
 * Keeps the list of screen overlays per camera, dropping or skipping those whose owner has died.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace nw {

RenderWorld* RenderWorld::Of(Engine& engine) { return engine.Get<RenderWorld>(); }

void RenderWorld::AddOverlay(Camera* camera, const ScreenOverlay* overlay, const Object* owner) {
  // Adding an overlay again moves it to the end instead of listing it twice.
  RemoveOverlay(overlay);
  // The owner must not be null. Its life token is held weakly, so the entry does not keep it
  // alive.
  overlays_.push_back(Overlay{Ref<Camera>(camera), overlay, owner->lifeToken()});
}

void RenderWorld::RemoveOverlay(const ScreenOverlay* overlay) {
  std::erase_if(overlays_, [&](const Overlay& o) { return o.overlay == overlay || o.life.expired(); });
}

std::vector<const ScreenOverlay*> RenderWorld::OverlaysOf(const Camera* camera) const {
  std::vector<const ScreenOverlay*> out;
  // The token is checked before the raw overlay pointer is handed out.
  for (const auto& o : overlays_)
    if (!o.life.expired() && o.camera.get() == camera) out.push_back(o.overlay);
  return out;
}

}  // namespace nw
