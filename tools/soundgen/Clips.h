#pragma once
// The recipes of the clip table, grouped by where they are heard. Each returns one buffer per
// channel; the generator fits, loops and levels them.

#include "tools/soundgen/ClipTable.h"

namespace nightwake::soundgen {

inline Channels Mono(Samples samples) { return Channels{std::move(samples)}; }

// A wooden stick-slip creak: irregular friction pulses through the resonances of a board or a
// door leaf. Slow pulses tick, fast ones sing, so `pulsesPerSecond` is the creak's pitch.
Samples Creak(int rate, Random& rng, double seconds, const Curve& pulsesPerSecond,
              const Curve& loudness, double bodyScale);
// Rough sliding friction (drawers, dragged feet, slides) as band-passed noise with grit.
void AddFriction(Samples& out, int rate, Random& rng, const Curve& loudness, const Curve& centreHz,
                 double q, double grit);

// House: floors, doors, drawers, things picked up and dropped.
Channels FootstepWood(ClipContext& c, int variant);
Channels FootstepCarpet(ClipContext& c, int variant);
Channels DoorCreakOpen(ClipContext& c, int variant);
Channels DoorClose(ClipContext& c);
Channels DoorSlam(ClipContext& c);
Channels DoorLockedRattle(ClipContext& c);
Channels DoorUnlockClick(ClipContext& c);
Channels DrawerOpen(ClipContext& c);
Channels DrawerClose(ClipContext& c);
Channels PickupKey(ClipContext& c);
Channels PickupItem(ClipContext& c);
Channels BottleDrop(ClipContext& c);
Channels BoxDrop(ClipContext& c);
Channels ThrowThud(ClipContext& c);
Channels GlassBreak(ClipContext& c);

// The player's body.
Channels Heartbeat(ClipContext& c, double beatsPerMinute);
Channels Breathing(ClipContext& c, bool panicked);
Channels PlayerHit(ClipContext& c, int variant);
Channels PlayerDeath(ClipContext& c);
Channels WakeGroan(ClipContext& c);
Channels Yawn(ClipContext& c);

// The ghost and the zombies.
Channels GhostWhisper(ClipContext& c);
Channels GhostRoar(ClipContext& c, int variant);
Channels GhostScream(ClipContext& c);
Channels GhostSteps(ClipContext& c, bool running);
Channels GhostDrone(ClipContext& c);
Channels GhostAttackHit(ClipContext& c);
Channels ZombieGroan(ClipContext& c, int variant);
Channels ZombieAttack(ClipContext& c);
Channels ZombieDeath(ClipContext& c);

// The story's voices (espeak-ng's whisper, processed) and the music box.
Channels InnerVoice(ClipContext& c, const char* text);
Channels GhostVoice(ClipContext& c, const char* text);
Channels MusicBoxTune(ClipContext& c);

// Weather and the rooms' air.
Channels Thunder(ClipContext& c, int variant);
Channels Rain(ClipContext& c);
Channels Wind(ClipContext& c);
Channels OutsideNight(ClipContext& c);
Channels HouseAmbience(ClipContext& c);
Channels GongDistant(ClipContext& c);
Channels ClockTick(ClipContext& c);
Channels FireCrackle(ClipContext& c);
Channels LampBuzz(ClipContext& c);
Channels MonitorStatic(ClipContext& c);
Channels RadioStatic(ClipContext& c);

// Music, stings and the menus.
Channels ScareStinger(ClipContext& c, int variant);
Channels StingLose(ClipContext& c);
Channels StingWin(ClipContext& c);
Channels MenuMusic(ClipContext& c);
Channels UiClick(ClipContext& c);
Channels UiBack(ClipContext& c);

// Machines: the bicycle, the way out, the gun.
Channels Bicycle(ClipContext& c);
Channels EndDoorOpen(ClipContext& c);
Channels GunShot(ClipContext& c, int variant);
Channels GunEmptyClick(ClipContext& c);
Channels GunReload(ClipContext& c);
Channels GunShellDrop(ClipContext& c);

}  // namespace nightwake::soundgen
