/*
 * Lists the synthesised clips as constant rows and hands the list out as a read-only view. Nothing
 * is rendered here: a row pairs a clip's format and level with a function pointer, and whoever
 * walks the table builds a ClipContext, calls that pointer and gets back one buffer per channel.
 * Row and recipe depend on each other without a check in this code. A variant number must exist in
 * the recipe's own arrays, a loop's length must suit the recipe's period, and a one-shot must last
 * until the recipe's envelope has faded.
 */
#include "tools/soundgen/ClipTable.h"

#include "tools/soundgen/Clips.h"

namespace nightwake::soundgen {

namespace {
// Carries content up to 22050 Hz, half the rate, which keeps clicks, glass and the first instant
// of a step crisp. Cost grows with rate times length: the two seconds of glass_break come to 88200
// samples, while the 20 seconds of ambience_house_loop would need 882000 at this rate instead of
// 441000. That is why the long rows mostly take the lower rate and the short ones this one.
constexpr int kFull = 44100;  // one-shots with bright detail
// Nothing above 11025 Hz survives at this rate, so it suits sounds whose energy sits low;
// Heartbeat, for one, filters its output at 220 Hz. The choice follows the sound and not the loop
// flag: thunder and the spoken lines are one-shots at this rate, while clock_tick_loop and
// monitor_static_loop are loops at kFull. A recipe must therefore take the rate from its context
// and never assume one.
constexpr int kHalf = 22050;  // long, dark beds: half the bytes, nothing audible lost

// One-shots peak near -3 dBFS; beds sit lower so they never cover a cue.
constexpr double kOneShot = -3.0;
// About half of full scale, since 10^(-6/20) is 0.50, against 0.71 for a one-shot at -3. The two
// heartbeats and the ghost's walking and running loops use it. Other rows at the same level spell
// out -6.0, such as breathing_panicked_loop, gong_distant and ui_click, so a change to this
// constant moves the four cue loops and leaves those where they are.
constexpr double kLoopCue = -6.0;
// About a quarter of full scale, since 10^(-12/20) is 0.25. That is 9 dB under a one-shot, so a
// footstep peaks nearly three times as high as the rain. The figure is a peak and not an average:
// steady noise sounds louder than a short click with the same peak, which is one more reason for
// beds to sit this low.
constexpr double kBed = -12.0;

// Rows are filled by position, so the order of values must follow the fields of ClipSpec. A recipe
// that needs an extra argument is wrapped in a lambda; it must capture nothing, or it no longer
// converts to the plain function pointer Recipe. Loop lengths hold whole periods of their recipe:
// 3.75 s is four beats at 64 a minute (60 / 64 = 0.9375 s each) or eight at 128, and 5.4 s is six
// panicked breaths of 0.9 s. Any other length would break the rhythm at the seam. The channel
// count must match the number of buffers returned; menu_music_loop alone asks for two.
const ClipSpec kClips[] = {
    // name, seconds, loop, rate, channels, peak dB, purpose, recipe
    {"footstep_wood_1", 0.45, false, kFull, 1, kOneShot, "player step on wooden floor", [](ClipContext& c) { return FootstepWood(c, 0); }},
    {"footstep_wood_2", 0.45, false, kFull, 1, kOneShot, "player step on wooden floor", [](ClipContext& c) { return FootstepWood(c, 1); }},
    {"footstep_wood_3", 0.45, false, kFull, 1, kOneShot, "player step on wooden floor", [](ClipContext& c) { return FootstepWood(c, 2); }},
    {"footstep_wood_4", 0.5, false, kFull, 1, kOneShot, "player step on a creaking board", [](ClipContext& c) { return FootstepWood(c, 3); }},
    {"footstep_carpet_1", 0.4, false, kFull, 1, kOneShot, "player step on carpet", [](ClipContext& c) { return FootstepCarpet(c, 0); }},
    {"footstep_carpet_2", 0.4, false, kFull, 1, kOneShot, "player step on carpet", [](ClipContext& c) { return FootstepCarpet(c, 1); }},
    {"door_creak_open_1", 1.8, false, kFull, 1, kOneShot, "door opening on a dry hinge", [](ClipContext& c) { return DoorCreakOpen(c, 0); }},
    {"door_creak_open_2", 2.2, false, kFull, 1, kOneShot, "door opening slowly, higher squeal", [](ClipContext& c) { return DoorCreakOpen(c, 1); }},
    {"door_close", 0.9, false, kFull, 1, kOneShot, "door pulled shut, latch catches", DoorClose},
    {"door_slam", 1.6, false, kFull, 1, kOneShot, "door slammed (the ghost, the wind)", DoorSlam},
    {"door_locked_rattle", 0.9, false, kFull, 1, kOneShot, "handle tried on a locked door", DoorLockedRattle},
    {"door_unlock_click", 0.4, false, kFull, 1, kOneShot, "key turns, bolt slides back", DoorUnlockClick},
    {"drawer_open", 0.8, false, kFull, 1, kOneShot, "wooden drawer pulled open", DrawerOpen},
    {"drawer_close", 0.6, false, kFull, 1, kOneShot, "wooden drawer pushed shut", DrawerClose},
    {"pickup_key", 0.5, false, kFull, 1, kOneShot, "key picked up", PickupKey},
    {"pickup_item", 0.35, false, kFull, 1, kOneShot, "small hand item picked up", PickupItem},
    {"bottle_drop", 1.0, false, kFull, 1, kOneShot, "bottle dropped, bounces without breaking", BottleDrop},
    {"box_drop", 0.7, false, kFull, 1, kOneShot, "small box dropped", BoxDrop},
    {"throw_thud", 0.8, false, kFull, 1, kOneShot, "thrown item lands on the floor", ThrowThud},
    {"glass_break", 2.0, false, kFull, 1, kOneShot, "glass or window shatters", GlassBreak},

    {"heartbeat_loop", 3.75, true, kHalf, 1, kLoopCue, "heartbeat while the ghost is near", [](ClipContext& c) { return Heartbeat(c, 64.0); }},
    {"heartbeat_fast_loop", 3.75, true, kHalf, 1, kLoopCue, "racing heartbeat during a chase", [](ClipContext& c) { return Heartbeat(c, 128.0); }},
    {"breathing_calm_loop", 8.0, true, kHalf, 1, -9.0, "player breathing at rest", [](ClipContext& c) { return Breathing(c, false); }},
    {"breathing_panicked_loop", 5.4, true, kHalf, 1, -6.0, "player panting after a scare", [](ClipContext& c) { return Breathing(c, true); }},
    {"player_hit_1", 0.5, false, kFull, 1, kOneShot, "player is hit: short pained grunt", [](ClipContext& c) { return PlayerHit(c, 0); }},
    {"player_hit_2", 0.45, false, kFull, 1, kOneShot, "player is hit: short pained grunt", [](ClipContext& c) { return PlayerHit(c, 1); }},
    {"player_hit_3", 0.6, false, kFull, 1, kOneShot, "player is hit: short pained grunt", [](ClipContext& c) { return PlayerHit(c, 2); }},
    {"player_death", 2.0, false, kFull, 1, kOneShot, "player's death cry", PlayerDeath},
    {"player_wake_groan", 1.8, false, kFull, 1, kOneShot, "player wakes up groaning", WakeGroan},
    {"player_yawn", 2.6, false, kFull, 1, kOneShot, "player yawns after waking", Yawn},

    {"ghost_whisper_loop", 8.0, true, kHalf, 1, -9.0, "the ghost's voice: whispering", GhostWhisper},
    {"ghost_roar_1", 2.5, false, kFull, 1, kOneShot, "the ghost roars (sighting, annoyed)", [](ClipContext& c) { return GhostRoar(c, 0); }},
    {"ghost_roar_2", 2.2, false, kFull, 1, kOneShot, "the ghost roars (sighting, annoyed)", [](ClipContext& c) { return GhostRoar(c, 1); }},
    {"ghost_roar_3", 2.8, false, kFull, 1, kOneShot, "the ghost roars (sighting, annoyed)", [](ClipContext& c) { return GhostRoar(c, 2); }},
    {"ghost_scream", 2.4, false, kFull, 1, kOneShot, "the ghost screams (attack)", GhostScream},
    {"ghost_walk_loop", 3.2, true, kHalf, 1, kLoopCue, "the ghost walking: dragging steps", [](ClipContext& c) { return GhostSteps(c, false); }},
    {"ghost_run_loop", 2.4, true, kHalf, 1, kLoopCue, "the ghost running: dragging steps", [](ClipContext& c) { return GhostSteps(c, true); }},
    {"ghost_noise_loop", 12.0, true, kHalf, 1, -9.0, "the ghost's presence: eerie drone", GhostDrone},
    {"ghost_attack_hit", 1.0, false, kFull, 1, kOneShot, "the ghost's blow lands", GhostAttackHit},
    {"zombie_groan_1", 2.2, false, kFull, 1, kOneShot, "zombie idle groan", [](ClipContext& c) { return ZombieGroan(c, 0); }},
    {"zombie_groan_2", 2.6, false, kFull, 1, kOneShot, "zombie idle groan", [](ClipContext& c) { return ZombieGroan(c, 1); }},
    {"zombie_attack", 0.9, false, kFull, 1, kOneShot, "zombie lunges and snarls", ZombieAttack},
    {"zombie_death", 2.2, false, kFull, 1, kOneShot, "zombie dies and falls", ZombieDeath},

    {"thunder_1", 7.0, false, kHalf, 1, kOneShot, "thunder close by: crack and rumble", [](ClipContext& c) { return Thunder(c, 0); }},
    {"thunder_2", 8.0, false, kHalf, 1, kOneShot, "thunder: long rolling rumble", [](ClipContext& c) { return Thunder(c, 1); }},
    {"thunder_3", 6.5, false, kHalf, 1, kOneShot, "thunder far away", [](ClipContext& c) { return Thunder(c, 2); }},
    {"rain_loop", 10.0, true, kHalf, 1, kBed, "rain on the roof and windows", Rain},
    {"wind_loop", 12.0, true, kHalf, 1, kBed, "wind around the house", Wind},
    {"ambience_outside_night_loop", 16.0, true, kHalf, 1, kBed, "outside at night: crickets, wind", OutsideNight},
    {"ambience_house_loop", 20.0, true, kHalf, 1, -14.0, "inside the house: hum and creaks", HouseAmbience},
    {"gong_distant", 6.0, false, kHalf, 1, -6.0, "a gong somewhere far off", GongDistant},
    {"clock_tick_loop", 4.0, true, kFull, 1, -9.0, "a clock ticking in the room", ClockTick},
    {"fire_crackle_loop", 8.0, true, kHalf, 1, -9.0, "candle or fireplace crackle", FireCrackle},
    {"lamp_buzz_loop", 4.0, true, kHalf, 1, kBed, "broken lamp buzzing and sputtering", LampBuzz},
    {"monitor_static_loop", 4.0, true, kFull, 1, kBed, "monitor showing static", MonitorStatic},
    {"radio_static_loop", 4.0, true, kHalf, 1, kBed, "radio between stations", RadioStatic},

    {"stinger_scare_1", 3.0, false, kFull, 1, kOneShot, "jump scare hit", [](ClipContext& c) { return ScareStinger(c, 0); }},
    {"stinger_scare_2", 3.5, false, kFull, 1, kOneShot, "jump scare: swell into a hit", [](ClipContext& c) { return ScareStinger(c, 1); }},
    {"sting_lose", 3.5, false, kFull, 1, kOneShot, "caught: the game is lost", StingLose},
    {"sting_win", 3.5, false, kFull, 1, kOneShot, "escaped: the game is won", StingWin},
    {"music_box_tune", 7.0, false, kFull, 1, kOneShot, "the music box that wakes the ghost", MusicBoxTune},

    // The story's voice lines; each text is also its subtitle (content/prefabs/Story_*.json).
    {"voice_wakeup_1", 4.5, false, kHalf, 1, kOneShot, "inner voice: waking up", [](ClipContext& c) { return InnerVoice(c, "Where... where am I? My head is pounding."); }},
    {"voice_wakeup_2", 4.5, false, kHalf, 1, kOneShot, "inner voice: the goal", [](ClipContext& c) { return InnerVoice(c, "This is our old house. I have to get out of here."); }},
    {"voice_upstairs", 3.5, false, kHalf, 1, kOneShot, "inner voice: a noise upstairs", [](ClipContext& c) { return InnerVoice(c, "What was that? Something upstairs..."); }},
    {"voice_power", 4.0, false, kHalf, 1, kOneShot, "inner voice: the lights come on", [](ClipContext& c) { return InnerVoice(c, "Light. Now I can see where I'm going."); }},
    {"voice_hunt", 4.2, false, kHalf, 1, kOneShot, "inner voice: the hunt begins", [](ClipContext& c) { return InnerVoice(c, "She's awake. I have to get out. Now."); }},
    {"voice_latch", 3.5, false, kHalf, 1, kOneShot, "inner voice: the cellar latch gives", [](ClipContext& c) { return InnerVoice(c, "Something unlatched... in the kitchen."); }},
    {"voice_cellar", 4.0, false, kHalf, 1, kOneShot, "inner voice: down in the cellar", [](ClipContext& c) { return InnerVoice(c, "The cellar. The garage should be through here."); }},
    {"voice_ghost_stay", 4.5, false, kHalf, 1, kOneShot, "the ghost whispers", [](ClipContext& c) { return GhostVoice(c, "Stay... stay with me."); }},
    {"menu_music_loop", 32.0, true, kHalf, 2, -6.0, "main menu music: slow dark pad", MenuMusic},
    {"ui_click", 0.06, false, kFull, 1, -6.0, "menu button pressed", UiClick},
    {"ui_back", 0.12, false, kFull, 1, -6.0, "menu back / cancel", UiBack},

    {"bicycle", 3.0, false, kFull, 1, kOneShot, "bicycle: chain rattle and bell", Bicycle},
    {"end_door_open", 4.5, false, kFull, 1, kOneShot, "heavy door to the outside opens", EndDoorOpen},
    {"gun_shot", 1.5, false, kFull, 1, kOneShot, "gun fired indoors", [](ClipContext& c) { return GunShot(c, 0); }},
    {"gun_shot_2", 1.5, false, kFull, 1, kOneShot, "gun fired indoors, a brighter crack", [](ClipContext& c) { return GunShot(c, 1); }},
    {"gun_shot_3", 1.5, false, kFull, 1, kOneShot, "gun fired indoors, a duller crack", [](ClipContext& c) { return GunShot(c, 2); }},
    {"gun_empty_click", 0.15, false, kFull, 1, kOneShot, "trigger on an empty gun", GunEmptyClick},
    {"gun_reload", 1.2, false, kFull, 1, kOneShot, "gun reloaded", GunReload},
    {"gun_shell_drop", 0.8, false, kFull, 1, kOneShot, "spent shell bounces on the floor", GunShellDrop},
};
}  // namespace

// The view takes its size from the array, so a new row needs no count changed. It copies nothing:
// it points at static storage, as do the names and purposes inside the rows, and callers may keep
// it or any of those string views until the program ends. Rows come in table order.
std::span<const ClipSpec> AllClips() { return kClips; }

}  // namespace nightwake::soundgen
