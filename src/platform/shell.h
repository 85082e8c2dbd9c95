// What the operating system's shell around the game window tells or shows: the room a window's
// picture has on the desktop, a start-up failure for a player who has no console, the shell's
// own full screen, and the event loop where the shell runs it itself.
#pragma once

// The largest picture a window can show, its frame and the task bar left out; false where the
// system does not say.
bool WindowArea(int& w, int& h);
// The size of the screen the window opens on, in its own pixels, which full screen covers;
// false where the system does not say (the video library's desktop size counts then).
bool ScreenSize(int& w, int& h);
// A start-up failure line, where a player who started the game without a console sees it.
void ShowFailure(const char* line);
// Switches the game full screen and back where the shell has a full screen of its own (the
// browser's, for the page's game element); false where it has none.
bool ShellFullScreen();
// Where the shell runs the program's loop itself (a browser's page, whose one thread must go back
// to it between passes): runs pass() after each input the page receives, and on every animation
// frame while polls() says so, and never returns; once a pass returns false, the program exits
// with status 0 through its exit handlers. Elsewhere returns false at once, for the program's
// own loop.
bool HandLoopToShell(bool (*pass)(), bool (*polls)());
