// What the operating system's shell around the game window tells or shows: the room a window's
// picture has on the desktop, a start-up failure for a player who has no console, and the
// shell's own full screen.
#pragma once

// The largest picture a window can show, its frame and the task bar left out; false where the
// system does not say.
bool WindowArea(int& w, int& h);
// A start-up failure line, where a player who started the game without a console sees it.
void ShowFailure(const char* line);
// Switches the game full screen and back where the shell has a full screen of its own (the
// browser's, for the page's game element); false where it has none.
bool ShellFullScreen();
