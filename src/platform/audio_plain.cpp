// Where the sound device cannot be stopped and started again at once: the mixer's thread rests
// in its callback instead.
#include "platform/audio.h"

bool SoundDeviceStops() {
  return false;
}

void StopSoundDevice(bool) {}
