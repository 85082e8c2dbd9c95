// The game played at random through the real event loop and the real timer for thousands of
// runs of the tick, with the state checked at every present.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "platform/lock.h"
#include "random_play.h"
#include "state_check.h"
#include "view/view.h"

namespace {

constexpr std::uint32_t kRuns = 2000;

std::thread::id loopThread;
// Runs of the tick that armed the next one: every run but the one that chose Quit game.
std::atomic<std::uint32_t> runs{0};

// Written inside presents, where the presenting thread holds the tick's lock, and read once the
// tick has stopped.
std::vector<std::string> faults;
std::string lastFault;  // at the last present, so that a lasting fault is kept once
struct Tally {
  int selections, pops, boards, gameOvers, menus;
} tally;
int lastMarked = 0;
int lastBubbles = 70;
int lastOver = 0;
int lastMenu = 0;
// Runs that chose Quit game, seen at their own present: the loop handles every event already
// queued before it looks at `done`, so a Start press behind that run may close the menu again.
int quitGameRuns = 0;

// Every present is checked; one in 16 goes on to SDL, since SDL's copy of the whole screen
// costs more than a run of the tick (some 25 ms under ThreadSanitizer). Of a fault that stays
// from run to run only the first present is kept, twenty faults at most.
bool CheckPresent(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  static std::uint32_t presents = 0;
  std::string fault;
  if (surface != screen || x != 0 || y != 0 || w != 320 || h != 240) {
    std::ostringstream why;
    why << "present of " << w << " x " << h << " at (" << x << ", " << y << ")";
    fault = why.str();
  } else {
    fault = StateFault();
  }
  if (!fault.empty() && fault != lastFault && faults.size() < 20) {
    faults.push_back("after " + std::to_string(runs) + " runs: " + fault);
  }
  lastFault = fault;

  int marked = 0;
  for (const std::uint8_t label : checkPan) {
    marked += label != 0 ? 1 : 0;
  }
  tally.selections += marked != 0 && lastMarked == 0 ? 1 : 0;
  tally.pops += _gu < lastBubbles ? 1 : 0;
  tally.boards += _gu > lastBubbles ? 1 : 0;
  tally.gameOvers += _gameOver > lastOver ? 1 : 0;
  tally.menus += isMenu > lastMenu ? 1 : 0;
  quitGameRuns += done == 1 && isMenu == 1 && _currMenu == 2 ? 1 : 0;
  lastMarked = marked;
  lastBubbles = _gu;
  lastOver = _gameOver;
  lastMenu = isMenu;
  return ++presents % 16 == 0;
}

// Boards with their end in reach, laid now and then during play so that the soak also sees
// game over, the fresh board for two or fewer bubbles left, and partial selections: one group
// whose pop leaves no move; one whose pop leaves two bubbles; the spiral that ten labelling
// passes do not join.
const std::vector<std::string> kEndBoards[] = {
    {"1111111111", "1111111111", "1111111111", "1111111111", "1111111111", "2345234523",
     "3452345234"},
    {"1111111111", "1111111111", "1111111111", "1111111111", "1111111111", "1111111111",
     "1111111123"},
    {"1211111111", "1212222221", "1212111121", "1212222121", "1211111121", "1222222221",
     "1111111111"},
};

// Every 300 runs, at the first moment the game is in play, under the tick's lock as the Start
// button takes it; until the player stops, before its quit event releases the sheets.
void LayEndBoards(const std::atomic<bool>& playing) {
  std::uint32_t next = 300;
  for (std::size_t laid = 0; playing; SDL_Delay(2)) {
    if (runs < next) {
      continue;
    }
    ScopedLock hold(tickLock);
    if (GAME == 1 && isMenu == 0) {
      SetBoard(kEndBoards[laid++ % 3]);
      DrawBubble();
      next += 300;
    }
  }
}

std::uint32_t Seed() {
  const char* given = std::getenv("BUBBLEGRID_SOAK_SEED");
  return given != nullptr ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 0)) : 20240611u;
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    DrainEvents();
    ResetGame();
  }
  void TearDown() override {
    SetPresentHook(nullptr);
    RestoreAssets();
    ResetGame();
  }
};

}  // namespace

// Counts the runs: the tick re-arms itself at the end of every run that lets another follow.
extern "C" SDL_TimerID __real_SDL_AddTimer(Uint32 interval, SDL_NewTimerCallback call, void* param);
extern "C" SDL_TimerID __wrap_SDL_AddTimer(Uint32 interval, SDL_NewTimerCallback call, void* param) {
  if (std::this_thread::get_id() != loopThread) {
    ++runs;
  }
  return __real_SDL_AddTimer(interval, call, param);
}

namespace {

TEST_F(Soak, RandomPlayKeepsTheStateWholeOverThousandsOfRuns) {
  const std::uint32_t seed = Seed();
  RecordProperty("seed", static_cast<int>(seed));
  _timer = 3;
  loopThread = std::this_thread::get_id();
  runs = 0;
  lastBubbles = _gu;
  SetPresentHook(CheckPresent);

  const Uint32 began = SDL_GetTicks();
  StartTick();
  std::uint32_t pushed = 0;
  std::thread player([&pushed, seed] {
    std::atomic<bool> playing{true};
    std::thread dealer(LayEndBoards, std::cref(playing));
    pushed = PlayRandomly(seed, runs, kRuns, 90000);
    playing = false;
    dealer.join();
    PushQuit();
  });
  int quitGames = 0;
  for (;;) {
    EventLoop();
    if (image == nullptr) {
      break;  // the quit event released the sheets
    }
    // Quit game was chosen and its run was the last one: start the tick again and play on.
    WaitTickIdle();
    {
      ScopedLock hold(tickLock);
      if (done != 1 || quitGameRuns != quitGames + 1) {
        faults.push_back("the loop ended with neither Quit game nor a quit event");
      }
    }
    ++quitGames;
    done = 0;
    StartTick();
  }
  player.join();
  SetPresentHook(nullptr);

  std::printf("soak seed %u: %u runs in %u ms, %u events, %d selections, %d pops, %d new boards, "
              "%d game overs, %d menus, %d Quit games\n",
              seed, runs.load(), SDL_GetTicks() - began, pushed, tally.selections, tally.pops,
              tally.boards, tally.gameOvers, tally.menus, quitGames);
  std::string all;
  for (const std::string& fault : faults) {
    all += fault + "\n";
  }
  EXPECT_TRUE(faults.empty()) << all;
  EXPECT_GE(runs, kRuns) << "the game stopped running before the soak ended";
  EXPECT_EQ(MostPresentsAtOnce(), 1) << "two threads presented at once";
  EXPECT_EQ(VolumeFault(), "");
  EXPECT_EQ(done, 1);
  EXPECT_GT(tally.pops, 0) << "the random player never got to pop a group";
}

}  // namespace
