// Application shell: start-up, the event loop on the main thread, the tick on SDL's timer thread,
// and the exit hand-over to the console's menu program.
#pragma once
#include <SDL.h>

extern SDL_TimerID tmSet;  // the pending run of the tick
// Serialises each run of the tick with the Start-button action: both draw, present and change
// the mode flags.
extern SDL_mutex* const tickLock;
// Where the exit hand-over goes; set per executable (see CMake's BUBBLEGRID_MENU_* settings).
extern const char* const kMenuDir;
extern const char* const kMenuProgram;

// SDL, the screen, the mixer, the sounds and the sheets; 1 on success, 0 after printing why.
int Init();
// The exit handler: waits for a run of the tick in progress, shuts SDL down and hands over.
void Quit();
// The whole program: start-up, first board, tick, event loop; 1 when start-up fails.
int GameMain();

// The tick as SDL's timer calls it: one run, then the next armed _timer ms after its end.
Uint32 DrawSet(Uint32 interval, void* param);
// One run of the tick without the timer around it; false when Quit game ends the ticking.
bool RunTick();
// Arms the first run of the tick.
void StartTick();
// Where SDL's timer thread polls: how much later it may be woken once the screen has stood still
// for a second (0: never). Before the tick starts.
void SlackenIdleTimer(Uint8 ms);
// Stops the tick and waits until a run in progress has ended; later timer calls do nothing.
void StopTick();
// Waits until no run of the tick is in progress.
void WaitTickIdle();

// Before SDL starts: the desktop library's hints for crisp, lean scaling, where the player has
// not set them (desktop build only).
void PrepareWindow();
// Before the video mode is set: the window's title and icon (desktop build only).
void DressWindow();
// After a full-screen mode set: the picture scaled by whole pixels where the desktop library can
// be asked to (desktop build only).
void WholePixels();
// F11 or Alt+Enter (the keys of the platform's windowKeys) switches between full screen and a
// window at the largest whole scale that fits the desktop, or the shell's own full screen where
// it has one (desktop build only); true when the key was one of these and needs nothing else.
bool WindowKey(const SDL_Event& event);

// The opened desktop pad's joystick index, -1 for none: its events are read in the pad layout
// of input/buttons.h, every other joystick's in the console's numbering (desktop build only).
extern Sint16 padIndex;
// At start-up, once joystick 0 is open: records whether it is a desktop pad; nothing is held.
void FindPad();
// Whether a desktop pad is open now.
bool PadOpen();
// Lists the joysticks afresh and opens joystick 0 again: what the pad held and still holds stays
// held, what it no longer holds is released, and what it holds now without having held it before
// waits for its next press. Every joystick from before is gone.
void RescanPads();
// Once per pass of the event loop, on builds that read desktop pads: lists the joysticks afresh
// a moment after the system tells of a device that came or went, or now and then while no pad
// is open where it tells nothing (platform/devices.h).
void WatchPads();
// Whether WatchPads has a look for a pad due soon, after word of a device that came or went:
// the loop must pass again by then even without input.
bool PadLookDue();
// The console button events a joystick event stands for, at most four, written to `buttons`;
// returns how many. Another joystick's button event stands for itself, its hats and axes for none.
int JoystickButtons(const SDL_Event& event, SDL_Event* buttons);

// A console button's press or release, as the loop hands it on; keys, pad and wheel become these.
SDL_Event ButtonEvent(Uint8 type, Uint8 number);
// The Start button: opens the menu, or closes it while the game is not over.
void StartButton();
// A mouse or touchscreen event: records motion and clicks for the tick and runs the top bar as
// Start; true for a wheel turn, which it leaves in `button` as the volume button to press.
bool PointerEvent(const SDL_Event& event, SDL_Event& button);
// After the window changed under a pointer that stayed where it was: aims where it is now.
void PointerRests();
// What a click taken from the pointer record means; cell and item -1 where there is none.
struct PointerClick {
  Sint8 cell;   // the board cell of a left click
  Sint8 item;   // the menu item under a left click
  Uint8 right;  // 1 for the right button: cancel
};
PointerClick ReadClick(Uint8 click);
// One event as the loop handles it; true when it ends the loop at once (the quit event).
bool HandleEvent(const SDL_Event& event);
// One pass of the event loop: polls and handles every pending event; false when the loop is to
// end (the quit event, or done set).
bool LoopPass();
// Whether the loop must pass again soon without input: an open pad's events are announced by no
// descriptor or page event, and a look for a pad may be due.
bool PadPolls();
// Runs passes until done is set; with no event pending it waits on the window where the
// platform can (platform/wait.h), else naps for the platform's idleSleepMs, or passes again at
// once where that is 0.
void EventLoop();
// As the platform has it: no present of an unchanged picture, the mixer's thread at rest while
// silent. The game's start-up turns them on; the tests that want them call it too.
void QuietWhenIdle();
// Makes SIGINT and SIGTERM only note themselves, unless they were ignored from the start.
void CatchQuitSignals();
// Turns a noted SIGINT or SIGTERM into a quit event, on the thread that runs the event loop.
void PushQuitOnSignal();
