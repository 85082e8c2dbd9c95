// A system that tells of no device that comes or goes: the game looks for a pad now and then.
#include "platform/devices.h"

bool WatchDevices() {
  return false;
}

bool DevicesChanged() {
  return false;
}
