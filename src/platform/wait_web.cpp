// In a browser the page runs the loop (shell_web.cpp) and nothing waits: waking the loop asks the
// page for a pass, as an input event does.
#include "platform/wait.h"

extern "C" void BubblegridInput();

bool OpenWindowWait() {
  return false;
}

void WaitForWindow(Uint32) {}

void WakeLoop() {
  BubblegridInput();
}
