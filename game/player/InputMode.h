#pragma once
// How the player plays this level; chosen in the main menu, set up by the player at the start.
// Scene files and dumps keep the numbers.
enum class InputMode {
  Developer = 0,          // keyboard and mouse; a level started without the menu
  Touch = 1,              // the on-screen controls
  HeadsetGaze = 2,        // phone headset: looking walks, resting the gaze clicks
  HeadsetTouch = 3,       // phone headset with the viewer's touch button
  HeadsetGamepad = 4,     // phone headset with a gamepad
  StandaloneHeadset = 5,  // a headset with its own controllers
};
