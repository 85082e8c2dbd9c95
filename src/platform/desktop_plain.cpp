// A desktop that tells nothing about itself: the window is sized from the screen alone.
#include "platform/desktop.h"

bool WaylandWindows() {
  return false;
}

bool WorkArea(DesktopArea&) {
  return false;
}

bool FrameExtents(Uint16&, Uint16&) {
  return false;
}

bool SizedByWindowManager(Uint16, Uint16) {
  return false;
}

bool ResizeWindow(Uint16, Uint16) {
  return false;
}

bool MoveWindow(int, int) {
  return false;
}

bool ScaleByWholePixels() {
  return false;
}

bool PointerOnPicture(Uint16, Uint16) {
  return true;
}

bool PointerPlace(Uint16&, Uint16&) {
  return true;
}

bool WindowChanged() {
  return false;
}
