// The sound device, and where start-up turns it on, its rest while no sound plays.
//
// SDL's pause does not let the mixer's thread sleep: it still wakes every period (about 86 times
// a second) to hand the device a buffer of silence. Instead the thread rests in the mixer's own
// callback, in the hook that mixes music ahead of the channels, which this game has no other use
// for. It rests holding the device's lock, which SDL gives it for the whole callback and which
// SDL 2 will not let it give up there, so nothing else may take that lock meanwhile: a sound is
// handed over to the resting thread, which starts it and mixes it in the same callback.
#include "platform/lock.h"
#include "view/view.h"

namespace {

bool soundSleeps = false;  // changed only while the tick is not running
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
  if (on) {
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
  if (restLock == NULL) {
    return false;
  }
  ScopedLock hold(restLock);
  return resting;
}

void PlaySound(Mix_Chunk* chunk) {
  if (soundSleeps) {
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
  if (soundSleeps && Mix_Playing(-1) == 0) {
    ScopedLock hold(restLock);
    restWanted = true;
  }
}
