
/*
 * Registers the recording component and exposes its three operations by name, so scene call lists
 * can reach them.
 */
#include "engine/core/Reflection.h"
#include "tests/ui/UiFixture.h"

namespace nw::uitest {

NW_REGISTER_COMPONENT(UiRecorder)

void UiRecorder::Describe(TypeBuilder<UiRecorder>& t) {
  t.Op("Ping", &UiRecorder::Ping)
      .Op("Sensitivity", &UiRecorder::Sensitivity)
      .Op("ShowDescription", &UiRecorder::ShowDescription);
}

}  // namespace nw::uitest
