// The sound device's own stop, where the device can be stopped while no sound plays and started
// again at once: the page's audio node, which is taken off the audio graph. Elsewhere the mixer's
// thread rests in its own callback instead (src/view/sound.cpp).
#pragma once

// Whether the sound rests here by StopSoundDevice rather than in the mixer's thread.
bool SoundDeviceStops();
// Stops the device's calls for samples (true), so that nothing mixes or runs for it, or lets
// them come again (false), the next within one of its periods.
void StopSoundDevice(bool stop);
