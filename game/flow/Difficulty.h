#pragma once
// How hard the ghost hunts; chosen in the menu, kept with the settings (as its number).
enum class Difficulty { Ghost = 0, Easy = 1, Medium = 2, Hard = 3, Horror = 4 };
