// The screen the game draws on and how it reaches the player. Everywhere the 320 x 240 x 16
// screen is the video surface itself; where the platform's record asks for a scaled window it is
// a surface of its own, copied whole-pixel into a window fitted to the desktop, or full screen
// centred on black (on a handheld whose screen is not 320 x 240 too), and the pointer's points
// are scaled back to it.
#pragma once
#include <SDL.h>

// Opens the screen the game draws on; null (SDL's error set) when there is no such video mode.
SDL_Surface* OpenScreen();
// After each present of the screen: copies it into the scaled window; nothing elsewhere.
void ShowScreen();
// Switches the scaled window to full screen and back; false where there is none to switch.
bool SwitchScreen();
// A pointer event in the screen's own points: the scaled window's scaled back, a point on the
// border beside the picture moved off the screen (a wheel turn counts anywhere).
SDL_Event ScreenPoint(const SDL_Event& event);

// The largest whole scale of 320 x 240 that fits in w x h, at least 1.
Uint8 FitScale(int w, int h);
// Opens a scaled window: the largest whole multiple of 320 x 240 that fits in the area left for
// a window's picture, with full screen at the desktop's size, at this depth (0: the desktop's);
// the screen, or null.
SDL_Surface* OpenScaledScreen(int areaW, int areaH, int deskW, int deskH, int depth = 0);
// Opens the handheld's full screen at its own size: the picture at the largest whole multiple
// that fits, centred on black, or at 1x cut evenly where the screen is smaller; the screen, or
// null.
SDL_Surface* OpenFittedScreen(int screenW, int screenH);
// Where the picture lies in the scaled window now; scale 0 while there is none.
struct ScreenPlace {
  Uint8 scale;
  Sint16 x, y;
};
ScreenPlace ScaledPlace();
