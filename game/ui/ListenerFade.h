#pragma once
// The menus' fade of the whole game's volume (the listener): from where it stands towards on or
// off, by a share growing with the frame time over `duration`, stopping at the last step short
// of the end.
#include "engine/core/Routine.h"

namespace nw {
struct Time;
}

nw::Routine ListenerFade(const nw::Time* time, bool enable, float duration);
