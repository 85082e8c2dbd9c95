// The tick: every run samples the buttons, acts, draws what changed and presents the screen.
#include <atomic>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "view/view.h"

SDL_TimerID tmSet = nullptr;
std::mutex tickLock;

namespace {

// Guards tmSet and the stopped state, so stopping and re-arming never cross.
std::mutex armLock;
bool tickStopped = false;
std::atomic<std::uint8_t> tickRunning{0};

std::int8_t Wrap(std::int8_t at, std::int8_t step, std::uint8_t size) {
  auto moved = static_cast<std::int8_t>(at + step);
  if (moved >= size) {
    moved = 0;
  }
  if (moved < 0) {
    moved = static_cast<std::int8_t>(size - 1);
  }
  return moved;
}

void DrawCursorCell() {
  const auto x = static_cast<std::int16_t>(32 * ox);
  const auto y = static_cast<std::int16_t>(32 * oy + 16);
  const int cell = ox + 10 * oy;
  PutSurface(image, screen, static_cast<std::int16_t>(32 * ((ox + oy) % 2)), 0, x, y, 32, 32);
  if (checkPan[cell] != 0) {
    PutSurface(image, screen, 96, 0, x, y, 32, 32);
  }
  if (PAN[cell] != 0) {
    PutBubble(static_cast<std::uint16_t>(ox), static_cast<std::uint16_t>(oy));
  }
  PutDigit(score, 7, 246, 1);
  PutSurface(image, screen, 64, 0, static_cast<std::int16_t>(32 * mx),
             static_cast<std::int16_t>(32 * my + 16), 32, 32);
}

}  // namespace

bool RunTick() {
  bool again = true;
  ox = mx;
  oy = my;

  const std::int8_t menuStep = moveY;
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

  if (isMenu != 0 && (isSelectKey != 0 || isBkey != 0)) {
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
    mx = Wrap(mx, moveX, boardXmax);
    my = Wrap(my, moveY, boardYmax);
    if (isBkey != 0) {
      if (_check != 0 && checkPan[mx + 10 * my] != 0) {
        PopAction();
      } else {
        SelectAction();
      }
    }
    if (isXkey != 0) {
      CancelAction();
    }
  }

  if (isMenu != 0) {
    ShowMenu(1);
  } else {
    DrawCursorCell();
  }
  PresentScreen();
  return again;
}

Uint32 DrawSet(Uint32, void*) {
  {
    std::lock_guard<std::mutex> arm(armLock);
    if (tickStopped) {
      return 0;  // SDL had already picked this call when the tick was stopped
    }
    tickRunning = 1;
  }
  bool again = false;
  {
    std::lock_guard<std::mutex> hold(tickLock);
    again = RunTick();
  }
  {
    std::lock_guard<std::mutex> arm(armLock);
    // The next run counts from the end of this one. The running timer is removed first: classic
    // SDL 1.2 would otherwise keep it alive beside the new one, and runs would pile up.
    if (tmSet != nullptr) {
      SDL_RemoveTimer(tmSet);
      tmSet = nullptr;
    }
    if (again && !tickStopped) {
      tmSet = SDL_AddTimer(_timer, DrawSet, nullptr);
    } else {
      tickStopped = true;
    }
    tickRunning = 0;
  }
  return 0;
}

void StartTick() {
  std::lock_guard<std::mutex> arm(armLock);
  tickStopped = false;
  tmSet = SDL_AddTimer(_timer, DrawSet, nullptr);
}

void StopTick() {
  {
    std::lock_guard<std::mutex> arm(armLock);
    tickStopped = true;
    if (tmSet != nullptr) {
      SDL_RemoveTimer(tmSet);
      tmSet = nullptr;
    }
  }
  WaitTickIdle();
}

void WaitTickIdle() {
  while (tickRunning != 0) {
    SDL_Delay(1);
  }
}
