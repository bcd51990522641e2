#pragma once
// A camera's post-processing: while enabled, the drawing backend applies the named shared record
// of RenderSettings (bloom, blur, vignette, ...) that the settings object writes.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace nw {

class PostProcessing : public Component {
  NW_COMPONENT(PostProcessing)
 public:
  static void Describe(TypeBuilder<PostProcessing>& t);
  std::string profile = "Default";
  // The record this camera reads this frame; null while the component is off or while nothing
  // has written the record.
  const PostProcessSettings* active() const;
};

}  // namespace nw
