#pragma once
// The graphics level of the settings; its number is also the engine's quality level.
enum class GraphicsLevel { VeryLow = 0, Low = 1, Medium = 2, High = 3, Ultra = 4 };
