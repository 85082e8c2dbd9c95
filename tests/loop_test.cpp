// The real event loop and the real timer together: events pushed from another thread, the tick
// running on SDL's timer thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "app/app.h"
#include "board/board.h"
#include "env.h"
#include "harness.h"
#include "input/buttons.h"
#include "platform/lock.h"
#include "platform/platform.h"
#include "view/view.h"

// Every SDL_Delay the event loop makes on its own thread, as the loop's naps.
std::atomic<bool> countingNaps{false};
std::thread::id loopThread;
std::atomic<int> naps{0}, otherDelays{0};
extern "C" void __real_SDL_Delay(Uint32 ms);
extern "C" void __wrap_SDL_Delay(Uint32 ms) {
  if (countingNaps && std::this_thread::get_id() == loopThread) {
    if (ms != 0 && ms == kPlatform.idleSleepMs) {
      ++naps;
    } else if (ms != 1) {  // 1 ms: the quit event waiting for a run in progress
      ++otherDelays;
    }
  }
  __real_SDL_Delay(ms);
}

// Every SDL_PollEvent the event loop makes, held open a few milliseconds so that a present from
// the tick's thread has time to land inside it if nothing keeps it out.
std::atomic<bool> holdingPolls{false}, inPoll{false};
std::atomic<int> presentsInPoll{0};
extern "C" int __real_SDL_PollEvent(SDL_Event* event);
extern "C" int __wrap_SDL_PollEvent(SDL_Event* event) {
  if (!holdingPolls || std::this_thread::get_id() != loopThread) {
    return __real_SDL_PollEvent(event);
  }
  inPoll = true;
  const int got = __real_SDL_PollEvent(event);
  __real_SDL_Delay(5);
  inPoll = false;
  return got;
}

namespace {

const std::uint8_t kRight = 6, kStart = 8, kUp = 0, kB = 13;

void PushButton(std::uint8_t type, std::uint8_t number) {
  SDL_Event event = JoyButton(type, number);
  SDL_PushEvent(&event);
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

// Reads game state the way the Start button does: never in the middle of a run.
template <typename T>
T Locked(const T& value) {
  ScopedLock hold(tickLock);
  return value;
}

// Runs the event loop and the tick on this thread while `driver` acts from another one; the
// driver must end the loop (a quit event or Quit game).
void Play(const std::function<void()>& driver) {
  ClearRecords();
  StartTick();
  std::thread side(driver);
  loopThread = std::this_thread::get_id();
  naps = 0;
  otherDelays = 0;
  countingNaps = true;
  EventLoop();
  countingNaps = false;
  side.join();
  StopTick();
}

class Loop : public ::testing::Test {
 protected:
  void SetUp() override {
    DrainEvents();
    ResetGame();
  }
  void TearDown() override {
    RestoreAssets();
    ResetGame();
  }
};

TEST_F(Loop, RunsFollowEachOtherAtTheIntervalAndNeverOverlap) {
  // Classic SDL 1.2 fires a fresh timer up to one 10 ms time slice early; piled-up timers would
  // fire back to back.
  // Waiting for the runs rather than for a fixed time: under a sanitizer on a loaded machine a
  // run itself can take longer than the interval.
  _timer = 40;
  Play([] {
    WaitPresents(6, 20000);
    SDL_Delay(200);
    PushQuit();
  });
  const std::vector<std::uint32_t> times = PresentTimes();
  ASSERT_GE(times.size(), 6u) << "the tick keeps re-arming itself";
  EXPECT_LE(times.size(), (times.back() - times.front()) / 30 + 1)
      << "runs pile up: more than one is pending";
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 28u) << "run " << i << " came early";
  }
  EXPECT_EQ(MostPresentsAtOnce(), 1);
}

TEST_F(Loop, QuitEventEndsAtOnceAndLeavesLaterEventsQueued) {
  Play([] {
    WaitPresents(2);
    PushQuit();
    PushButton(SDL_JOYBUTTONDOWN, kB);
  });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(isBkey, 0) << "the event behind the quit was not handled";
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(bubble, nullptr);
  EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(wave[0], nullptr);
  const std::size_t presented = Presents().size();
  SDL_Delay(300);
  EXPECT_EQ(Presents().size(), presented) << "the tick is stopped";
  SDL_Event next{};
  ASSERT_EQ(SDL_PollEvent(&next), 1);
  EXPECT_EQ(next.type, SDL_JOYBUTTONDOWN);
}

TEST_F(Loop, HeldRightMovesTheCursorAtTickRate) {
  Play([] {
    WaitPresents(1);
    PushButton(SDL_JOYBUTTONDOWN, kRight);
    const std::size_t from = Presents().size();
    WaitPresents(from + 4);
    PushButton(SDL_JOYBUTTONUP, kRight);
    SDL_Delay(300);
    const std::int8_t at = Locked(mx);
    const std::size_t runs = Presents().size();
    EXPECT_GE(runs, from + 4);
    EXPECT_TRUE(at >= 0 && at <= 9);
    EXPECT_GE((at - 5 + 10) % 10, 3) << "one column per run while held";
    SDL_Delay(300);
    EXPECT_EQ(Locked(mx), at) << "released: the cursor stays";
    PushQuit();
  });
}

TEST_F(Loop, StartButtonClosesTheMenuWithAPresentOfItsOwn) {
  Play([] {
    WaitPresents(1);
    PushButton(SDL_JOYBUTTONDOWN, kStart);
    PushButton(SDL_JOYBUTTONUP, kStart);
    const std::size_t at = Presents().size();
    WaitPresents(at + 2);
    EXPECT_EQ(Locked(isMenu), 1);
    PushButton(SDL_JOYBUTTONDOWN, kStart);
    SDL_Delay(50);
    EXPECT_EQ(Locked(isMenu), 0);
    EXPECT_EQ(Locked(GAME), 1);
    PushQuit();
  });
}

bool CountPresentInPoll(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) {
  if (inPoll) {
    ++presentsInPoll;
  }
  return true;
}

TEST_F(Loop, WithTheCompatLibraryNoPresentRunsWhileTheLoopReadsEvents) {
  // sdl12-compat's event pump may rebuild the window surface that a present draws to.
  const bool compat = SDL_Linked_Version()->patch >= 50;
  _timer = 20;
  presentsInPoll = 0;
  SetPresentHook(CountPresentInPoll);
  holdingPolls = true;
  Play([] {
    WaitPresents(1);
    PushButton(SDL_JOYBUTTONDOWN, kRight);  // a present every run
    WaitPresents(31, 20000);
    PushButton(SDL_JOYBUTTONUP, kRight);
    PushQuit();
  });
  holdingPolls = false;
  SetPresentHook(nullptr);
  ASSERT_GE(Presents().size(), 31u);
  if (compat) {
    EXPECT_EQ(presentsInPoll, 0) << "a present ran while the loop read events";
  } else {
    // Classic SDL needs no lock there, and the console's loop, which never sleeps, would keep
    // the tick waiting on it.
    EXPECT_GT(presentsInPoll, 0) << kPlatform.name << ": the loop reads events under a lock";
  }
}

TEST_F(Loop, TimerCallAfterStopDoesNothing) {
  StartTick();
  StopTick();
  const std::int8_t at = mx;
  moveX = 1;
  EXPECT_EQ(DrawSet(120, nullptr), 0u) << "a call SDL had already picked";
  EXPECT_EQ(mx, at);
  EXPECT_TRUE(Presents().empty());
  SDL_Delay(300);
  EXPECT_TRUE(Presents().empty()) << "and it armed nothing";
}

TEST_F(Loop, QuitGameIsTheLastRun) {
  Play([] {
    WaitPresents(1);
    PushButton(SDL_JOYBUTTONDOWN, kStart);
    PushButton(SDL_JOYBUTTONDOWN, kUp);  // New game -> Quit game
    SDL_Delay(300);
    PushButton(SDL_JOYBUTTONUP, kUp);  // still held, B would step the highlight again
    PushButton(SDL_JOYBUTTONDOWN, kB);
    // The loop ends by itself once the run that chose Quit game has set done.
  });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(_currMenu, 2);
  EXPECT_NE(image, nullptr) << "Quit game releases nothing itself";
  const std::size_t presented = Presents().size();
  SDL_Delay(400);
  EXPECT_EQ(Presents().size(), presented) << "no run follows Quit game";
}

TEST_F(Loop, IdleLoopNapsOnlyWhereThePlatformSleeps) {
  // Half a second with nothing happening, then an event that must still be seen at once.
  const auto from = std::chrono::steady_clock::now();
  Play([] {
    WaitPresents(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    PushButton(SDL_JOYBUTTONDOWN, kStart);
    // The Start button acts as its event is handled, within a nap.
    const std::uint32_t pushed = SDL_GetTicks();
    while (Locked(isMenu) == 0 && SDL_GetTicks() - pushed < 2000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Locked(isMenu), 1) << "a nap never swallows an event";
    PushQuit();
  });
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - from).count();
  EXPECT_EQ(otherDelays, 0) << "the loop sleeps only its nap";
  if (kPlatform.idleSleepMs == 0) {
    EXPECT_EQ(naps, 0) << kPlatform.name << ": the loop never sleeps";
  } else {
    // One nap per empty poll: about 50 in half a second, never more than the time allows.
    EXPECT_GE(naps, 10) << kPlatform.name;
    EXPECT_LE(naps, ms / kPlatform.idleSleepMs + 1) << kPlatform.name << ", " << ms << " ms";
  }
}

TEST_F(Loop, WindowKeysSwitchTheDesktopWindowAndAreNoStartButton) {
  // Alt+Enter: Return alone is Start on the desktop keyboard and on the console's.
  SDL_Event altEnter{};
  altEnter.type = SDL_KEYDOWN;
  altEnter.key.keysym.sym = SDLK_RETURN;
  altEnter.key.keysym.mod = KMOD_LALT;
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  // The browser keeps F11 for itself: there only Alt+Enter is the game's.
  const struct {
    SDL_Event key;
    Uint8 bit;
  } keys[] = {{altEnter, kAltEnterKey}, {f11, kF11Key}};
  for (const auto& k : keys) {
    const SDL_Event& key = k.key;
    ResetGame();
    EXPECT_FALSE(HandleEvent(key));
    const bool start = KeyButton(key.key.keysym.sym) == kStart;
    const bool window = kPlatform.desktop != 0 && (kPlatform.windowKeys & k.bit) != 0;
    const bool opens = !window && start;
    EXPECT_EQ(isMenu, opens ? 1 : 0) << kPlatform.name << ", key " << key.key.keysym.sym;
    EXPECT_EQ(WindowKey(key), window) << kPlatform.name << ", key " << key.key.keysym.sym;
  }
}

TEST_F(Loop, DesktopHintsLeaveThePlayersOwnSettings) {
  const char* const names[] = {"SDL12COMPAT_SCALE_METHOD", "SDL_RENDER_DRIVER",
                               "SDL_FRAMEBUFFER_ACCELERATION", "SDL_VIDEO_X11_WMCLASS"};
  const char* const ours[] = {"nearest", "software", "0", "bubblegrid"};
  for (int player = 0; player < 4; ++player) {
    for (const char* name : names) {
      UnsetEnv(name);
    }
    SetEnv(names[player], "players-own");
    PrepareWindow();
    for (int i = 0; i < 4; ++i) {
      const char* now = std::getenv(names[i]);
      if (i == player) {
        EXPECT_STREQ(now, "players-own") << names[i];
      } else if (kPlatform.desktop != 0) {
        EXPECT_STREQ(now, ours[i]) << names[i];
      } else {
        EXPECT_EQ(now, nullptr) << kPlatform.name << " sets no desktop hint: " << names[i];
      }
    }
  }
}

}  // namespace
