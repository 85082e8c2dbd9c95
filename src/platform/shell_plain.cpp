// The shell where standard output is the player's to see: nothing more to show, and the window's
// room comes from the video library's desktop size.
#include "platform/shell.h"

bool WindowArea(int&, int&) {
  return false;
}

bool ScreenSize(int&, int&) {
  return false;
}

void ShowFailure(const char*) {}

bool ShellFullScreen() {
  return false;
}

bool HandLoopToShell(bool (*)(), bool (*)()) {
  return false;
}
