#pragma once
// The level designer's reference of every registered component, as Markdown, from the
// components' own descriptions: what `nightwake --components` prints and docs/components.md holds.
#include <string>

namespace nw {

std::string ComponentReference();

}  // namespace nw
