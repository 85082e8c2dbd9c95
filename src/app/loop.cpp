// The event loop on the main thread, and what the Start and volume buttons do at once.
//
// The loop is one pass, run again and again: it polls and handles every pending event, looks at
// `done` only when none is left, and then for pads that came or went. On the console the next
// pass follows at once and the loop never sleeps, as it always has: the game owns the device.
// With an X11 window and no pad open it sleeps until the window's connection has news, the tick
// or a signal wakes it, or a tick's time has passed. Elsewhere it naps a few milliseconds, so an
// idle game leaves the processor alone. Where the shell runs the loop itself (a browser's page),
// it runs the same pass between its own tasks.
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "input/pointer.h"
#include "platform/desktop.h"
#include "platform/lock.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/wait.h"
#include "view/view.h"

namespace {

void ButtonDown(const SDL_Event& event) {
  KeyDown(event);
  if (isStartKey != 0) {
    StartButton();
  }
  // Every button-down re-applies held volume buttons, so a held one steps again.
  int volume = _VOLUME;
  if (isVolUPkey != 0) {
    volume = volume + 10 > 127 ? 127 : volume + 10;
  }
  if (isVolDOWNkey != 0) {
    volume = volume - 10 < 0 ? 0 : volume - 10;
  }
  _VOLUME = static_cast<Sint8>(volume);
  Mix_Volume(-1, _VOLUME);
}

// A joystick event as the console buttons it stands for; a desktop pad's hat or stick may
// release and press several directions at once.
void JoystickEvent(const SDL_Event& event) {
  SDL_Event buttons[4];
  const int n = JoystickButtons(event, buttons);
  for (int i = 0; i < n; ++i) {
    if (buttons[i].type == SDL_JOYBUTTONDOWN) {
      ButtonDown(buttons[i]);
    } else {
      KeyUp(buttons[i]);
    }
  }
}

// A desktop key arrives as the console button it stands for.
bool AsButton(const SDL_Event& key, SDL_Event& button) {
  const Sint16 number = KeyButton(key.key.keysym.sym);
  if (number < 0) {
    return false;
  }
  button = ButtonEvent(key.type == SDL_KEYDOWN ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP,
                       static_cast<Uint8>(number));
  return true;
}

bool IsCompatLibrary() {
  // sdl12-compat's releases are 1.2.50 and later; classic SDL ended at 1.2.15.
  return SDL_Linked_Version()->patch >= 50;
}

// sdl12-compat draws through an SDL 2 renderer, and its event pump rebuilds the renderer's
// window surface when the window manager resizes the window (after F11, say). A present from
// the tick's thread in the middle of that corrupts the heap, so with that library the loop
// reads events under the tick's lock. Classic SDL resizes only in SDL_SetVideoMode, which the
// game calls under that lock already; and the console's loop, which never sleeps, would keep
// the tick waiting on it.
bool NextEvent(SDL_Event& event, bool underTickLock) {
  if (!underTickLock) {
    return SDL_PollEvent(&event) != 0;
  }
  ScopedLock hold(tickLock);
  return SDL_PollEvent(&event) != 0;
}

void QuitEvent() {
  StopTick();
  SleepWhenSilent(false);  // freeing a chunk takes the device's lock, which a rest holds
  for (int i = 0; i < 3; ++i) {
    Mix_FreeChunk(wave[i]);
    wave[i] = NULL;
  }
  SDL_FreeSurface(image);
  SDL_FreeSurface(bubble);
  SDL_FreeSurface(menu);
  image = bubble = menu = NULL;
  done = 1;
}

}  // namespace

SDL_Event ButtonEvent(Uint8 type, Uint8 number) {
  SDL_Event button;
  std::memset(&button, 0, sizeof button);
  button.type = type;
  button.jbutton.button = number;
  button.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return button;
}

void StartButton() {
  ScopedLock hold(tickLock);
  if (isMenu != 0 && _gameOver == 0) {
    GAME = 1;
    isMenu = 0;
    DrawBubble();
    PresentScreen();  // the score and the cursor come back with the next tick
  } else {
    isMenu = 1;
    ShowMenu(1);  // the next tick presents it
  }
  DropClicks();  // they were meant for the screen that was shown before
  isStartKey = 0;
}

bool HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_KEYDOWN ||
      event.type == SDL_MOUSEBUTTONDOWN) {
    WakeSound();  // the press may play a sound in the next run
  }
  SDL_Event button;
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
    case SDL_JOYAXISMOTION:
      JoystickEvent(event);
      return false;
    case SDL_KEYDOWN:
      if (!WindowKey(event) && AsButton(event, button)) {
        ButtonDown(button);
      }
      return false;
    case SDL_KEYUP:
      if (AsButton(event, button)) {
        KeyUp(button);
      }
      return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (PointerEvent(ScreenPoint(event), button)) {
        ButtonDown(button);  // a wheel turn is a press and release of a volume button
        KeyUp(button);
      }
      return false;
    case SDL_VIDEOEXPOSE:
    case SDL_ACTIVEEVENT:
      ForgetPresent();  // uncovered, restored or refocused: the next run paints it again
      return false;
    case SDL_QUIT:
      QuitEvent();
      return true;
    default:
      return false;
  }
}

bool PadPolls() {
  return PadOpen() || PadLookDue();
}

bool LoopPass() {
  PushQuitOnSignal();
  SDL_Event event;
  const bool underTickLock = IsCompatLibrary();
  while (NextEvent(event, underTickLock)) {
    if (HandleEvent(event)) {
      return false;
    }
  }
  if (done != 0) {
    return false;
  }
  WatchPads();
  if (WindowChanged()) {
    // The desktop library rebuilt its window surface, and a window placed anew may have come
    // under the pointer; none of it sends an event of SDL 1.2's.
    ForgetPresent();
    PointerRests();
  }
  return true;
}

void EventLoop() {
  const bool canWait = kPlatform.waitOnWindow != 0 && OpenWindowWait();
  while (done == 0 && LoopPass()) {
    // A pad's events come from no descriptor of ours: while one is open, or a look for one is
    // due, the loop naps. Asked at every pass, since a pad can come and go.
    if (canWait && !PadPolls()) {
      WaitForWindow(_timer);
    } else if (kPlatform.idleSleepMs != 0) {
      SDL_Delay(kPlatform.idleSleepMs);
    }
  }
}

void QuietWhenIdle() {
  SkipSamePresents(kPlatform.skipSamePresents != 0);
  SleepWhenSilent(kPlatform.silentSoundRests != 0);
  // Classic SDL polls; sdl12-compat sleeps until a timer is due.
  SlackenIdleTimer(IsCompatLibrary() ? 0 : kPlatform.idleTimerSlackMs);
}

int GameMain() {
  if (Init() == 0) {
    return 1;
  }
  CatchQuitSignals();  // after SDL_Init, which puts its own handlers in place
  QuietWhenIdle();
  // The pointer plays on the desktop; on a handheld a touchscreen needs none drawn.
  SDL_ShowCursor(kPlatform.desktop != 0 ? SDL_ENABLE : SDL_DISABLE);
  std::atexit(Quit);
  InitStick(0);
  FindPad();
  Start(1);
  StartTick();
  if (!HandLoopToShell(LoopPass, PadPolls)) {
    EventLoop();
  }
  return 0;
}
