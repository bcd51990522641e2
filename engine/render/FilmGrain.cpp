/*
 * Exposes the grain strength as a field and through a clamping setter.
 */
#include "engine/render/FilmGrain.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace nw {

NW_REGISTER_COMPONENT(FilmGrain)

void FilmGrain::Describe(TypeBuilder<FilmGrain>& t) {
  t.Summary("Film-grain noise over a camera's picture; the ghost's presence fades its strength in and out.");
  t.Field("strength", &FilmGrain::strength).Op("SetStrength", &FilmGrain::SetStrength);
}

// 130 becomes 100; -5 becomes 0, at which visible() is false.
void FilmGrain::SetStrength(int s) { strength = std::clamp(s, 0, 100); }

}  // namespace nw
