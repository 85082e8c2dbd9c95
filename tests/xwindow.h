// A real X screen for the tests that play the desktop game in a window: an Xvfb of its own with
// a window manager, X events sent with xdotool, and the screen read back with ImageMagick's
// import and compared with the game's own surface.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/lock.h"

extern std::string shotDir;  // where SaveShot leaves its pictures

// Starts a program with these arguments; its process id.
pid_t Spawn(const std::vector<std::string>& args);
// Starts Xvfb with one screen of this size ("640x480x24") on a display it picks itself, and the
// window manager on it ("matchbox": no title bar, every window maximised; "openbox": a desktop's
// manager, title bars and windows at their own size); or, for "mutter", GNOME's compositor
// headless with a monitor of that size, and its XWayland; or, for "cage", wlroots' kiosk
// compositor headless, run as an unprivileged user, whose one output (720 x 1280 whatever the
// size asked) holds every window fitted to it, and its XWayland; or, for "sway@SCALE", wlroots'
// tiling compositor headless, the same way, with one output of that size at that scale (1 for
// "sway"; "sway-floating@SCALE" floats the game's windows, as a stacking desktop does), and
// its XWayland, setting WAYLAND_DISPLAY and XDG_RUNTIME_DIR too. Sets DISPLAY (and
// XAUTHORITY) and returns it, "" on failure.
std::string StartX(const std::string& screen = "640x480x24", const std::string& manager = "matchbox");
void StopX();
// Runs a shell command and gives its standard output.
std::string Output(const std::string& command);
// Runs xdotool with these arguments; true when it succeeded.
bool Xdo(const std::string& args);

// The root window as the X server shows it; under mutter, whose XWayland keeps no picture of its
// root, the game's window on black where it lies on the screen; under cage and sway, the
// compositor's own output in its own pixels, read with grim.
struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * w + x)]; }
};
std::optional<Shot> TakeShot();
void SaveShot(const std::string& name);

// Where the game's 320 x 240 picture sits on the X screen, and at what scale.
struct Placement {
  int scale, x, y;
  int ScreenX(int gameX) const { return x + scale * gameX + scale / 2; }
  int ScreenY(int gameY) const { return y + scale * gameY + scale / 2; }
};
// Whether the screen shows the game's picture at this placement.
bool PictureAt(const Shot& shot, const Placement& at);
// The same for the part of it inside the clip rectangle, where the picture is larger than a
// window that shows it (at least a hundred of the points compared lie inside).
bool PictureShownIn(const Shot& shot, const Placement& at, int clipX, int clipY, int clipW,
                    int clipH);
// Whether every scale x scale block of the picture there is one colour: no game pixel drawn
// wider than another; else why not.
bool WholeBlocks(const Shot& shot, const Placement& at, std::string& why);
// The game's largest viewable top-level window: its id and where its inside lies.
bool GameWindowGeometry(std::string& id, int& x, int& y, int& w, int& h);
// Tries the placements a library can give (whole scales up to maxScale, at the top left or
// centred, on the screen or in the game's window) and keeps the one whose pixels are the game's
// own.
std::optional<Placement> FindPicture(int maxScale = 3);
// Polls until the condition holds; false after timeoutMs.
bool WaitFor(const std::function<bool()>& holds, int timeoutMs = 15000);
// Waits for the picture to show where the game drew it.
std::optional<Placement> Showing(int maxScale = 3);
// The same, once it has stayed in one place for a while: the window F11 gives is the picture's
// own size at first, until the game makes it larger.
std::optional<Placement> Settled(int maxScale = 3);

// A value read under the tick's lock.
template <typename T>
T Locked(const T& value) {
  ScopedLock hold(tickLock);
  return value;
}
bool FullScreen();

// Runs the real event loop and tick on this thread while `player` acts from another; the player
// ends the loop by setting done, as Quit game does.
void Play(const std::function<void()>& player);
// Moves the pointer to a point of the game's picture and clicks there.
bool Click(const Placement& at, int gameX, int gameY);
// A bubble that touches one of its own colour, or -1.
int CellWithAMove();
// A fresh game in play, menu closed, as each real-window test starts; from a fixture's SetUp, it
// skips the test where the run cannot show the game (classic SDL under mutter).
void NewGameInPlay();

// A whole real-window test program: its own X server, the game started on it with the pointer
// shown and joystick 0 opened, `started` for whatever else the program's game needs (null for
// nothing), the tests, and the shut-down; --screen=WxH and --wm=NAME among the arguments
// choose another screen or manager (under cage every test skips where cage, grim, Xwayland or
// xhost is missing, or no unprivileged user can run cage; under sway the same, and where sway,
// swaymsg or wtype is missing), --native has the game pick its own driver rather than X11,
// and --fallback does the same with WAYLAND_DISPLAY naming no compositor; `beforeGame` runs once the window manager is up and
// before the game's window opens. Returns the tests' status, 1 when X or the game did not start.
int WindowTestMain(int argc, char** argv, void (*started)(),
                   const std::string& screen = "640x480x24", const std::string& manager = "matchbox",
                   void (*beforeGame)() = nullptr);
