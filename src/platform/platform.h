// What differs between the builds, as data: one record, filled in for the platform the build
// was configured for. The rules and the tick never look at it; start-up, the event loop and the
// exit do.
#pragma once
#include <SDL_stdinc.h>

// Which table turns keys into console buttons.
enum KeyLayout {
  kDesktopKeys = 0,   // a desktop keyboard
  kFirmwareKeys = 1   // OpenDingux, RetroFW and PortMaster: the device's buttons arrive as keys
};

// Which table turns a desktop pad's buttons into console buttons.
enum PadLayout {
  kLinuxPads = 0,     // the layout Linux (and Windows' joystick driver) gives common pads
  kStandardPads = 1   // the browser's Gamepad API, "standard" mapping: the D-pad is buttons too
};

// The keys that switch full screen (bits of Platform::windowKeys).
enum WindowKeys {
  kF11Key = 1,       // F11
  kAltEnterKey = 2   // Alt+Enter
};

struct Platform {
  const char* name;    // "desktop", "gp2x", "opk", "portmaster", "windows" or "web"
  Uint8 idleSleepMs;   // the loop's nap when no event is pending; 0: it never sleeps
  Uint8 keyLayout;     // a KeyLayout
  Uint8 desktopPads;   // 1: an opened joystick is read as a desktop pad, in padLayout
  Uint8 handOver;      // 1: the exit replaces the process with the console's menu program
  Uint8 desktop;       // 1: a window to switch to, a visible pointer, the desktop library's hints
  Uint8 skipSamePresents;  // 1: a present of the picture already shown is left out
  Uint8 silentSoundRests;  // 1: the sound rests while no sound plays (the mixer's thread, or
                           // where it can be stopped, the device: src/platform/audio.h)
  Uint8 waitOnWindow;      // 1: with an X11 or Wayland window and no pad, the loop sleeps until it has news
  Uint8 joystick;          // 1: joystick 0 is opened; 0: none is, so SDL sends no joystick events
  Uint8 scaledWindow;      // 1: the screen is shown scaled by whole pixels in a fitted window
  Uint8 idleTimerSlackMs;  // where SDL's timer thread polls every millisecond: how much later
                           // the kernel may wake it while the screen stands still
  Uint8 fullScreenMode;    // 1: the unscaled screen is a full-screen video mode; 0: a window
  Uint8 windowKeys;        // WindowKeys bits: the keys that switch full screen (desktop only)
  Uint8 padLayout;         // a PadLayout, for a desktop pad
  Uint8 fitScreen;         // 1: on a full screen of another size than 320 x 240 the picture is
                           // the largest whole multiple that fits, centred on black
};

extern const Platform kPlatform;
