// The benchmark's cases: boards, set-up, restoring and the measured runs.
#include "cases.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "app/app.h"
#include "board/board.h"
#include "input/buttons.h"
#include "view/view.h"

namespace {

// No two neighbours share a colour, except one pair at the bottom of column 0: popping it lets
// the column fall two rows, and 68 bubbles of all five colours remain, with moves left. That
// leaves the most bubbles to redraw and to label.
constexpr std::uint8_t kPopBoard[kCells] = {
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5,  //
    3, 4, 5, 1, 2, 3, 4, 5, 1, 2,  //
    5, 1, 2, 3, 4, 5, 1, 2, 3, 4,  //
    2, 3, 4, 5, 1, 2, 3, 4, 5, 1,  //
    4, 5, 1, 2, 3, 4, 5, 1, 2, 3,  //
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5,  //
    1, 4, 5, 1, 2, 3, 4, 5, 1, 2};
constexpr std::int8_t kPopX = 0, kPopY = 6;

// The same pattern with its only pair at the top of column 0: nothing falls after the pop, and
// the 68 bubbles left have no move.
constexpr std::uint8_t kLastPairBoard[kCells] = {
    3, 2, 3, 4, 5, 1, 2, 3, 4, 5,  //
    3, 4, 5, 1, 2, 3, 4, 5, 1, 2,  //
    5, 1, 2, 3, 4, 5, 1, 2, 3, 4,  //
    2, 3, 4, 5, 1, 2, 3, 4, 5, 1,  //
    4, 5, 1, 2, 3, 4, 5, 1, 2, 3,  //
    1, 2, 3, 4, 5, 1, 2, 3, 4, 5,  //
    3, 4, 5, 1, 2, 3, 4, 5, 1, 2};
constexpr std::int8_t kLastPairX = 0, kLastPairY = 0;

// A board near its end: popping the pair leaves two bubbles, and a fresh board is dealt.
constexpr std::uint8_t kNearlyClearBoard[kCells] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 3, 1, 1, 2};
constexpr std::int8_t kNearlyClearX = 7, kNearlyClearY = 6;

void PutBoard(const std::uint8_t* cells) {
  _gu = 0;
  for (int i = 0; i < kCells; ++i) {
    PAN[i] = cells[i];
    checkPan[i] = 0;
    if (cells[i] != 0) {
      ++_gu;
    }
  }
  _check = 0;
  sum = 0;
}

// Play mode, menu closed, no button held, cursor at (x, y).
void PlayAt(std::int8_t x, std::int8_t y) {
  GAME = 1;
  isMenu = 0;
  _gameOver = 0;
  AllKeyClear();
  isLEFTkey = 0;
  isRIGHTkey = 0;
  isUPkey = 0;
  isDOWNkey = 0;
  moveX = 0;
  moveY = 0;
  mx = ox = x;
  my = oy = y;
  score = 0;
}

// A board with its pair at (x, y) selected and B still held, as the run after the select sees it.
void SelectedPair(const std::uint8_t* cells, std::int8_t x, std::int8_t y) {
  PutBoard(cells);
  PlayAt(x, y);
  Check(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1);
  isBkey = 1;
}

// The run itself. VerifyCase calls it directly, so that only the calls through RunCase are what
// the instruction counter collects.
void RunOnce(BenchCase which) {
  switch (which) {
    case kStartNewGame:
      Start(1);
      break;
    case kStartClose:
      StartButton();
      break;
    default:
      RunTick();
      break;
  }
}

std::uint8_t Bubbles() {
  std::uint8_t count = 0;
  for (const std::uint8_t cell : PAN) {
    if (cell != 0) {
      ++count;
    }
  }
  return count;
}

}  // namespace

bool InitBench() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (Init() == 0) {
    return false;
  }
  QuietWhenIdle();
  // The first deal also decodes the badge, which the game does once at start-up; keep that out
  // of every measured run.
  Start(1);
  return true;
}

void ShutBench() {
  SleepWhenSilent(false);
  Mix_CloseAudio();
  SDL_Quit();
}

const char* CaseName(BenchCase which) {
  switch (which) {
    case kOrdinaryRun: return "ordinary_run";
    case kSelectRun: return "select_run";
    case kPopRun: return "pop_run";
    case kPopGameOverRun: return "pop_game_over_run";
    case kPopFreshRun: return "pop_fresh_board_run";
    case kStartNewGame: return "start_new_game";
    case kStartClose: return "start_button_close";
    case kIdleRun: return "idle_run";
    default: return "";
  }
}

void SetupCase(BenchCase which) {
  switch (which) {
    case kOrdinaryRun:
      PutBoard(kPopBoard);
      PlayAt(5, 3);
      moveX = 1;
      break;
    case kSelectRun:
      PutBoard(kPopBoard);
      PlayAt(kPopX, kPopY);
      isBkey = 1;
      break;
    case kStartClose:
      PutBoard(kPopBoard);
      PlayAt(5, 3);
      break;
    case kStartNewGame:
      PlayAt(5, 3);
      break;
    case kIdleRun:
      PutBoard(kPopBoard);
      PlayAt(5, 3);
      DrawBubble();
      RunTick();  // shows the cursor: from here on every run draws the same picture
      break;
    default:
      RestoreCase(which);
      break;
  }
}

bool CaseRestores(BenchCase which) {
  return which != kOrdinaryRun && which != kStartNewGame && which != kIdleRun;
}

void RestoreCase(BenchCase which) {
  switch (which) {
    case kSelectRun:
      _check = 0;  // otherwise B on the selection would pop it; Check clears the labels itself
      break;
    case kPopRun:
      SelectedPair(kPopBoard, kPopX, kPopY);
      break;
    case kPopGameOverRun:
      SelectedPair(kLastPairBoard, kLastPairX, kLastPairY);
      break;
    case kPopFreshRun:
      SelectedPair(kNearlyClearBoard, kNearlyClearX, kNearlyClearY);
      break;
    case kStartClose:
      isMenu = 1;
      break;
    default:
      break;
  }
}

void RunCase(BenchCase which) {
  RunOnce(which);
}

const char* VerifyCase(BenchCase which) {
  SetupCase(which);
  if (CaseRestores(which)) {
    RestoreCase(which);
  }
  const std::int8_t fromX = mx;
  RunOnce(which);
  const char* fault = nullptr;
  switch (which) {
    case kOrdinaryRun:
      if (mx != (fromX + 1) % 10 || _check != 0) {
        fault = "the cursor did not step right, or something got selected";
      }
      break;
    case kSelectRun:
      if (_check != 1 || sum != 2) {
        fault = "the pair was not selected";
      }
      break;
    case kPopRun:
      if (_gu != kCells - 2 || Bubbles() != _gu || _gameOver != 0 || score != 2 ||
          PAN[kPopX + 10 * kPopY] == 0) {
        fault = "the pop did not leave 68 bubbles with moves, the column fallen";
      }
      break;
    case kPopGameOverRun:
      if (_gu != kCells - 2 || _gameOver != 1 || isMenu != 1) {
        fault = "the pop did not end the game";
      }
      break;
    case kPopFreshRun:
      if (_gu != kCells || Bubbles() != kCells || score != 2 || mx != 5 || my != 3) {
        fault = "the pop did not deal a fresh board";
      }
      break;
    case kStartNewGame:
      if (_gu != kCells || Bubbles() != kCells || score != 0) {
        fault = "no fresh board was dealt";
      }
      break;
    case kStartClose:
      if (isMenu != 0 || GAME != 1) {
        fault = "the menu did not close";
      }
      break;
    case kIdleRun:
      if (mx != fromX || _check != 0 || isMenu != 0) {
        fault = "the run changed something";
      }
      break;
    default:
      fault = "no such case";
      break;
  }
  SetupCase(which);
  return fault;
}
