// The operating system's part on Windows: a console's Ctrl+C, the C runtime's environment, and
// no hand-over (nothing takes the process's place there).
#include <stdlib.h>
#include <windows.h>

#include "platform/os.h"

namespace {

void (*noteQuit)() = NULL;

// Runs on a thread of its own that the console starts. Closing the console, logging off and
// shutting down are left to Windows, which ends the process.
BOOL WINAPI OnConsoleKey(DWORD what) {
  if (what != CTRL_C_EVENT && what != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  noteQuit();
  return TRUE;
}

}  // namespace

void CatchQuitRequests(void (*note)()) {
  noteQuit = note;
  SetConsoleCtrlHandler(OnConsoleKey, TRUE);
}

void SetEnvDefault(const char* name, const char* value) {
  if (getenv(name) == NULL) {
    _putenv_s(name, value);
  }
}

void HandOver(const char*, const char*) {}

void SlackThisThread(Uint8) {}  // Windows has no such setting
