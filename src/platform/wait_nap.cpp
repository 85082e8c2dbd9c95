// No window connection to wait on: the loop naps.
#include "platform/wait.h"

bool OpenWindowWait() {
  return false;
}

void WaitForWindow(Uint32) {}

void WakeLoop() {}
