// Windows' shell: the work area less the window's frame, and a message box for a start-up
// failure, since a program of the GUI subsystem has no console to print to.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "platform/shell.h"

bool WindowArea(int& w, int& h) {
  RECT work;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) == 0) {
    return false;
  }
  // The style SDL gives a window that cannot be resized.
  RECT frame = {0, 0, 0, 0};
  if (AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0) == 0) {
    return false;
  }
  w = (work.right - work.left) - (frame.right - frame.left);
  h = (work.bottom - work.top) - (frame.bottom - frame.top);
  return true;
}

void ShowFailure(const char* line) {
  // A test reads the line on standard error instead; a box would wait for a click forever.
  const char* noBox = getenv("BUBBLEGRID_NO_MESSAGE_BOX");
  if (noBox != NULL && noBox[0] != '\0' && noBox[0] != '0') {
    fprintf(stderr, "message box: %s\n", line);
    return;
  }
  MessageBoxA(NULL, line, "bubblegrid", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

bool ShellFullScreen() {
  return false;  // the game's own window goes full screen
}

bool HandLoopToShell(bool (*)(), bool (*)()) {
  return false;
}
