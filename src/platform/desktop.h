// What the desktop around the game's window says about itself: where windows may go, how much
// the window manager's frame adds, and whether the desktop library can be asked to scale full
// screen by whole pixels. Each returns false where the desktop does not say (no X server, no
// such property, another library); the caller then falls back on the screen's size.
#pragma once
#include <SDL_stdinc.h>

struct DesktopArea {
  Sint16 x, y;  // the top left corner on the screen
  Uint16 w, h;
};

// Whether the desktop library can open a window of Wayland's own (sdl12-compat, through SDL 2);
// asked before SDL starts.
bool WaylandWindows();
// The work area: the screen less the panels, as the window manager publishes it; on Wayland,
// the output that holds the window, in the compositor's points.
bool WorkArea(DesktopArea& area);
// The frame the window manager puts around the game's window: w is left + right, h the title
// bar and the bottom edge. Zero while the window is full screen.
bool FrameExtents(Uint16& w, Uint16& h);
// Whether the window manager, as it took the window out of full screen, gave it a size of its
// own (a tiling one does), neither the picture's own 320 x 240, the screen's, nor w x h. The
// window is then left as it is: a request of the game's that comes while the manager is still
// at it is answered with the size the window had before (sway puts it back over the whole
// screen, shown cut to its tile).
bool SizedByWindowManager(Uint16 w, Uint16 h);
// Gives the game's window this size, where the desktop library scales the picture to its window
// (on Wayland, in the compositor's points); false where the window stays the picture's own
// size, 320 x 240.
bool ResizeWindow(Uint16 w, Uint16 h);
// Moves the game's window so that its frame's top left corner is at (x, y).
bool MoveWindow(int x, int y);
// Whether a pointer that SDL reports at (x, y) of the screen is on the picture rather than on
// the borders around it. The desktop library reports a pointer on the borders at the picture's
// nearest edge: on an edge, where the pointer really is decides.
bool PointerOnPicture(Uint16 x, Uint16 y);
// Where the pointer that SDL reports at (x, y) of the screen is now: the desktop library may
// report a place it learnt before the window manager last resized or moved the window. False
// off the picture, or where the desktop cannot yet say for sure; SDL's own point stays where it
// is right.
bool PointerPlace(Uint16& x, Uint16& y);
// Whether the window's size or place changed since the last call: true at the first call where
// the desktop library can say, false where the X server tells it through expose events.
bool WindowChanged();
// Full screen scales the picture by the largest whole factor that fits, centred on black.
bool ScaleByWholePixels();
