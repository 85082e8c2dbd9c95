// Windows' shell: the screen the window opens on and its work area less the window's frame, in
// the screen's own pixels (the manifest declares the game aware of the screen's scale, so
// Windows neither shrinks these figures nor stretches the window), and a message box for a
// start-up failure, since a program of the GUI subsystem has no console to print to.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include "platform/shell.h"

namespace {

// The style SDL gives a window that cannot be resized.
const DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The monitor the window opens on: SDL centres it on the primary one, or puts it where the
// player's SDL_VIDEO_WINDOW_POS says ("x,y"; "center" is the primary one too).
HMONITOR StartMonitor() {
  POINT at = {0, 0};  // the primary monitor's top left corner
  const char* place = getenv("SDL_VIDEO_WINDOW_POS");
  int x = 0;
  int y = 0;
  if (place != NULL && sscanf(place, "%d,%d", &x, &y) == 2) {
    at.x = x;
    at.y = y;
  }
  return MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST);
}

bool StartMonitorInfo(HMONITOR& monitor, MONITORINFO& info) {
  monitor = StartMonitor();
  info.cbSize = sizeof(info);
  return monitor != NULL && GetMonitorInfoA(monitor, &info) != 0;
}

// A function of a system DLL that older Windows lack, looked up by name.
template <typename Function>
Function SystemFunction(HMODULE dll, const char* name) {
  if (dll == NULL) {
    return NULL;
  }
  // Through the generic function pointer type, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

// The monitor's scale in dots per inch (96 at 100 %), from Windows 8.1 on; 0 where Windows does
// not say. The DLL is loaded from the system's own folder only, never from beside the game.
UINT MonitorDpi(HMONITOR monitor) {
  typedef HRESULT(WINAPI * GetDpiForMonitorFunction)(HMONITOR, int, UINT*, UINT*);
  HMODULE shcore = LoadLibraryExA("shcore.dll", NULL, LOAD_LIBRARY_SEARCH_SYSTEM32);
  GetDpiForMonitorFunction getDpi =
      SystemFunction<GetDpiForMonitorFunction>(shcore, "GetDpiForMonitor");
  UINT dpiX = 0;
  UINT dpiY = 0;
  const int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the player chose
  if (getDpi == NULL || getDpi(monitor, kEffectiveDpi, &dpiX, &dpiY) != S_OK) {
    dpiY = 0;
  }
  if (shcore != NULL) {
    FreeLibrary(shcore);
  }
  return dpiY;
}

// The window's frame on the monitor, which Windows draws at that monitor's scale (Windows 10 from
// 1607 on); elsewhere, or where the monitor's scale is not known, at the system's.
bool Frame(HMONITOR monitor, RECT& frame) {
  typedef BOOL(WINAPI * AdjustForDpiFunction)(RECT*, DWORD, BOOL, DWORD, UINT);
  AdjustForDpiFunction adjustForDpi = SystemFunction<AdjustForDpiFunction>(
      GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi");
  const UINT dpi = MonitorDpi(monitor);
  SetRect(&frame, 0, 0, 0, 0);
  if (adjustForDpi != NULL && dpi != 0 && adjustForDpi(&frame, kWindowStyle, FALSE, 0, dpi) != 0) {
    return true;
  }
  SetRect(&frame, 0, 0, 0, 0);
  return AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0) != 0;
}

}  // namespace

bool WindowArea(int& w, int& h) {
  HMONITOR monitor = NULL;
  MONITORINFO info;
  RECT frame;
  if (!StartMonitorInfo(monitor, info) || !Frame(monitor, frame)) {
    return false;
  }
  w = (info.rcWork.right - info.rcWork.left) - (frame.right - frame.left);
  h = (info.rcWork.bottom - info.rcWork.top) - (frame.bottom - frame.top);
  return true;
}

bool ScreenSize(int& w, int& h) {
  HMONITOR monitor = NULL;
  MONITORINFO info;
  if (!StartMonitorInfo(monitor, info)) {
    return false;
  }
  w = info.rcMonitor.right - info.rcMonitor.left;
  h = info.rcMonitor.bottom - info.rcMonitor.top;
  return w > 0 && h > 0;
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
