// What the game asks of the operating system itself, in one small file per system (os_posix.cpp,
// os_windows.cpp), chosen by the build.
#pragma once
#include <SDL_stdinc.h>

// From now on, the user's requests from outside to end the process (SIGINT and SIGTERM; on
// Windows Ctrl+C and Ctrl+Break in a console) only call note(), which must be safe to call
// from a signal handler or another thread. A request ignored from the start stays ignored.
void CatchQuitRequests(void (*note)());
// Sets the environment variable, unless it is set already: the player's own setting wins.
void SetEnvDefault(const char* name, const char* value);
// Replaces the process with program, started in dir, without arguments; returns where that
// cannot be done (no such program, or a system without it).
void HandOver(const char* dir, const char* program);
// Lets the calling thread be woken up to ms later than its sleeps ask, so the kernel can gather
// its wakes with others; 0: as the system wakes threads by default. Where the system has no
// such setting, nothing changes.
void SlackThisThread(Uint8 ms);
