// Sleeping until the window has news, where the window's own connection can say so. Elsewhere
// the loop naps instead (see Platform::idleSleepMs).
#pragma once
#include <SDL_stdinc.h>

// Readies the wait on the window's connection; false where there is none to wait on (no X11
// window, e.g. SDL's dummy driver). Call once the video mode is set.
bool OpenWindowWait();
// Sleeps until the window's connection has something to read, WakeLoop is called, or ms pass.
// Only after SDL's own queue is drained: what SDL has already read is announced by nothing.
void WaitForWindow(Uint32 ms);
// Ends a WaitForWindow in progress, or makes the next one return at once. Safe in a signal
// handler and from any thread.
void WakeLoop();
