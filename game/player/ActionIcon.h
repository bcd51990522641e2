#pragma once
// The picture on the touch action button. Scene files keep the numbers; a number none of these
// has (0 for an empty hand) shows the hand.
enum class ActionIcon { None = 0, Hand = 1, Grab = 2, Crouch = 3, Stand = 4 };
