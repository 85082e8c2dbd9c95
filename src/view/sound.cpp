// The sound device, and where start-up turns it on, its rest while no sound plays.
//
// SDL's pause does not let the mixer's thread sleep: it still wakes every period (about 86 times
// a second) to hand the device a buffer of silence. Instead the thread rests in the mixer's own
// callback, in the hook that mixes music ahead of the channels, which this game has no other use
// for. It rests holding the device's lock, which SDL gives it for the whole callback and which
// SDL 2 will not let it give up there, so nothing else may take that lock meanwhile: a sound is
// handed over to the resting thread, which starts it and mixes it in the same callback.
//
// Where the device itself can be stopped and started again at once (the page's audio node,
// whose callback runs on the page's one thread and so may never wait), it is stopped instead,
// and the next sound starts it before it plays.
#include "platform/audio.h"
#include "platform/lock.h"
#include "view/view.h"

namespace {

bool soundSleeps = false;  // changed only while the tick is not running
bool deviceStops = false;  // the rest stops the device rather than resting its thread
// Where the device stops: on the thread of the tick, which is the device's too.
bool deviceStopped = false;
int quietRuns = 0;  // runs of the tick in a row that ended with nothing playing
SDL_mutex* restLock = NULL;
SDL_cond* restBell = NULL;    // wakes the resting thread
SDL_cond* playedBell = NULL;  // tells the tick its sound has started
// Under restLock.
bool restWanted = false;
bool resting = false;
Mix_Chunk* handed = NULL;

void RestWhileSilent(void*, Uint8*, int) {
  ScopedLock hold(restLock);
  if (!restWanted) {
    return;
  }
  resting = true;
  while (restWanted && handed == NULL) {
    SDL_CondWait(restBell, restLock);
  }
  if (handed != NULL) {
    Mix_PlayChannelTimed(-1, handed, 0, -1);  // the device's lock is this thread's already
    handed = NULL;
    SDL_CondSignal(playedBell);
  }
  restWanted = false;
  resting = false;
}

}  // namespace

void SleepWhenSilent(bool on) {
  if (on == soundSleeps) {
    return;
  }
  if (deviceStops) {
    if (deviceStopped) {
      StopSoundDevice(false);
    }
    deviceStopped = false;
    deviceStops = false;
  } else if (on && SoundDeviceStops()) {
    deviceStops = true;
    quietRuns = 0;
  } else if (on) {
    if (restLock == NULL) {
      restLock = SDL_CreateMutex();
      restBell = SDL_CreateCond();
      playedBell = SDL_CreateCond();
    }
    Mix_HookMusic(RestWhileSilent, NULL);
  } else {
    {
      ScopedLock hold(restLock);
      restWanted = false;
      SDL_CondSignal(restBell);
    }
    Mix_HookMusic(NULL, NULL);  // takes the device's lock: only once the thread is up
  }
  soundSleeps = on;
}

bool SoundResting() {
  if (deviceStops) {
    return deviceStopped;
  }
  if (restLock == NULL) {
    return false;
  }
  ScopedLock hold(restLock);
  return resting;
}

void WakeSound() {
  if (deviceStops) {
    if (deviceStopped) {
      StopSoundDevice(false);
      deviceStopped = false;
    }
    quietRuns = 0;
  }
}

void PlaySound(Mix_Chunk* chunk) {
  if (deviceStops) {
    WakeSound();
  } else if (soundSleeps) {
    ScopedLock hold(restLock);
    if (resting) {
      handed = chunk;
      SDL_CondSignal(restBell);
      while (handed != NULL) {
        SDL_CondWait(playedBell, restLock);
      }
      return;
    }
    restWanted = false;  // about to rest: it must not, with a sound to mix
  }
  Mix_PlayChannelTimed(-1, chunk, 0, -1);
}

void QuietSound() {
  if (deviceStops) {
    // A stopped node plays the last buffers it was handed before it calls again, and SDL keeps
    // converted samples of its own: a whole run of silence flushes a sound's tail out of both.
    if (Mix_Playing(-1) != 0) {
      quietRuns = 0;
    } else if (!deviceStopped && ++quietRuns >= 2) {
      StopSoundDevice(true);
      deviceStopped = true;
    }
    return;
  }
  if (soundSleeps && Mix_Playing(-1) == 0) {
    ScopedLock hold(restLock);
    restWanted = true;
  }
}
