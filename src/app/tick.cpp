// The tick: every run samples the buttons, acts, draws what changed and presents the screen.
//
// The pointer is read with the buttons, at the start of a run: the place it moved to since the
// last run and at most one click. A motion aims: over an item with the menu open it highlights
// that item before a held up or down steps on; over the board in play it puts the cursor on that
// cell before a held direction steps on. A left click acts as one B press on its own cell, or on
// its own item (which it highlights first); a right click as one X press. A click that opens or
// closes the menu drops the clicks still waiting, which were aimed at the screen before.
#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "input/pointer.h"
#include "platform/lock.h"
#include "platform/os.h"
#include "platform/wait.h"
#include "view/view.h"

SDL_TimerID tmSet = NULL;
// Created before main, so every program on the game has it whether or not it calls Init.
SDL_mutex* const tickLock = SDL_CreateMutex();

namespace {

// Guards tmSet, the stopped state and whether a run is in progress, so stopping, re-arming and
// waiting never cross.
SDL_mutex* const armLock = SDL_CreateMutex();
bool tickStopped = false;
bool tickRunning = false;

// Classic SDL's timer thread, which runs the tick, looks for a due timer every millisecond. Once
// the screen has stood still for a second the kernel may wake it up to idleSlackMs later; the
// first run that shows something again puts it back. Only that thread runs DrawSet.
Uint8 idleSlackMs = 0;  // set before the tick starts
const Uint8 kStillRuns = 8;
Uint8 stillRuns = 0;  // counts no further than kStillRuns + 1: the thread is slack from there

void PaceTimerThread(bool presented) {
  if (presented) {
    if (stillRuns > kStillRuns) {
      SlackThisThread(0);
    }
    stillRuns = 0;
  } else if (stillRuns <= kStillRuns && ++stillRuns > kStillRuns) {
    SlackThisThread(idleSlackMs);
  }
}

Sint8 Wrap(Sint8 at, Sint8 step, Uint8 size) {
  Sint8 moved = static_cast<Sint8>(at + step);
  if (moved >= size) {
    moved = 0;
  }
  if (moved < 0) {
    moved = static_cast<Sint8>(size - 1);
  }
  return moved;
}

void DrawCursorCell() {
  const Sint16 x = static_cast<Sint16>(32 * ox);
  const Sint16 y = static_cast<Sint16>(32 * oy + 16);
  const int cell = ox + 10 * oy;
  PutSurface(image, screen, static_cast<Sint16>(32 * ((ox + oy) % 2)), 0, x, y, 32, 32);
  if (checkPan[cell] != 0) {
    PutSurface(image, screen, 96, 0, x, y, 32, 32);
  }
  if (PAN[cell] != 0) {
    PutBubble(static_cast<Uint16>(ox), static_cast<Uint16>(oy));
  }
  PutDigit(score, 7, 246, 1);
  PutSurface(image, screen, 64, 0, static_cast<Sint16>(32 * mx),
             static_cast<Sint16>(32 * my + 16), 32, 32);
}

}  // namespace

bool RunTick() {
  bool again = true;
  ox = mx;
  oy = my;
  const Uint8 cellAim = TakeCellAim();
  const Uint8 itemAim = TakeItemAim();
  PointerClick click = ReadClick(TakeClick());
  const Uint8 menuBefore = isMenu;

  if (isMenu != 0 && itemAim != 0) {
    _currMenu = static_cast<Uint8>(itemAim - 1);
  }
  const Sint8 menuStep = moveY;
  if (isMenu != 0 && menuStep != 0) {
    if (menuStep < 0) {
      MenuItemUP();
    } else {
      MenuItemDOWN();
    }
    isLEFTkey = 0;
    isRIGHTkey = 0;
    moveY = 0;
  }

  bool itemClicked = false;
  if (isMenu != 0) {
    if (click.item >= 0) {
      _currMenu = static_cast<Uint8>(click.item);
      itemClicked = true;
    }
    click = ReadClick(0);  // seen by the menu: a click off the items does nothing
  }
  if (isMenu != 0 && (isSelectKey != 0 || isBkey != 0 || itemClicked)) {
    if (_currMenu == 0) {
      GAME = 1;
      isSelectKey = 0;
      isBkey = 0;
      isMenu = 0;
      Start(1);
      PresentScreen();
    } else if (_currMenu == 2) {
      done = 1;
      again = false;
    }
    // Option does nothing, and its flags stay set.
  }

  if (GAME == 1 && isMenu == 0) {
    if (cellAim != 0 && cellAim <= kCells) {
      mx = static_cast<Sint8>((cellAim - 1) % 10);
      my = static_cast<Sint8>((cellAim - 1) / 10);
    }
    mx = Wrap(mx, moveX, boardXmax);
    my = Wrap(my, moveY, boardYmax);
    if (click.cell >= 0) {
      mx = static_cast<Sint8>(click.cell % 10);
      my = static_cast<Sint8>(click.cell / 10);
    }
    if (isBkey != 0 || click.cell >= 0) {
      if (_check != 0 && checkPan[mx + 10 * my] != 0) {
        PopAction();
      } else {
        SelectAction();
      }
    }
    if (isXkey != 0 || click.right != 0) {
      CancelAction();
    }
  }
  if (isMenu != menuBefore) {
    DropClicks();
  }

  if (isMenu != 0) {
    ShowMenu(1);
  } else {
    DrawCursorCell();
  }
  PresentScreen();
  QuietSound();
  return again;
}

Uint32 DrawSet(Uint32, void*) {
  {
    ScopedLock arm(armLock);
    if (tickStopped) {
      return 0;  // SDL had already picked this call when the tick was stopped
    }
    tickRunning = true;
  }
  bool again = false;
  bool presented = false;
  {
    ScopedLock hold(tickLock);
    const Uint32 before = PresentsMade();
    again = RunTick();
    presented = PresentsMade() != before;
  }
  // A present may have read the window's events off its connection, where a waiting loop
  // would not see them; and after Quit game the loop should end now.
  if (presented || !again) {
    WakeLoop();
  }
  if (idleSlackMs != 0) {
    PaceTimerThread(presented);
  }
  {
    ScopedLock arm(armLock);
    // The next run counts from the end of this one. The running timer is removed first: classic
    // SDL 1.2 would otherwise keep it alive beside the new one, and runs would pile up.
    if (tmSet != NULL) {
      SDL_RemoveTimer(tmSet);
      tmSet = NULL;
    }
    if (again && !tickStopped) {
      tmSet = SDL_AddTimer(_timer, DrawSet, NULL);
    } else {
      tickStopped = true;
    }
    tickRunning = false;
  }
  return 0;
}

void SlackenIdleTimer(Uint8 ms) {
  idleSlackMs = ms;
}

void StartTick() {
  ScopedLock arm(armLock);
  tickStopped = false;
  tmSet = SDL_AddTimer(_timer, DrawSet, NULL);
}

void StopTick() {
  {
    ScopedLock arm(armLock);
    tickStopped = true;
    if (tmSet != NULL) {
      SDL_RemoveTimer(tmSet);
      tmSet = NULL;
    }
  }
  WaitTickIdle();
}

void WaitTickIdle() {
  for (;;) {
    {
      ScopedLock arm(armLock);
      if (!tickRunning) {
        return;
      }
    }
    SDL_Delay(1);
  }
}
