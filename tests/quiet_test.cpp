// What an idle game leaves out: presents of a picture the window already shows, and mixing while
// no sound plays; and that nothing seen or heard is lost by it.
#include <gtest/gtest.h>

#include <atomic>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <string>
#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "pairs.h"
#include "input/buttons.h"
#include "platform/platform.h"
#include "view/view.h"

namespace {

void Press(std::uint8_t number) { HandleEvent(JoyButton(SDL_JOYBUTTONDOWN, number)); }
void Release(std::uint8_t number) { HandleEvent(JoyButton(SDL_JOYBUTTONUP, number)); }
const std::uint8_t kStart = 8, kB = 13, kX = 14;

SDL_Event Event(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

void FlipPixel(int x, int y) {
  SDL_LockSurface(screen);
  auto* row = static_cast<std::uint8_t*>(screen->pixels) + y * screen->pitch;
  reinterpret_cast<std::uint16_t*>(row)[x] ^= 0x0821;
  SDL_UnlockSurface(screen);
}

class Quiet : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    SkipSamePresents(true);
  }
  void TearDown() override {
    SkipSamePresents(false);
    SleepWhenSilent(false);
    ResetGame();
  }
};

TEST_F(Quiet, OnlyAChangedPictureIsPresented) {
  PresentScreen();
  PresentScreen();
  EXPECT_EQ(Presents().size(), 1u) << "the second showed the same picture";
  // A change anywhere counts, first row, last row, first and last pixel of a row.
  const int pixels[][2] = {{0, 0}, {319, 239}, {160, 120}, {319, 0}, {0, 239}};
  for (const auto& at : pixels) {
    ClearRecords();
    FlipPixel(at[0], at[1]);
    PresentScreen();
    EXPECT_EQ(Presents().size(), 1u) << at[0] << "," << at[1] << " changed";
    PresentScreen();
    EXPECT_EQ(Presents().size(), 1u) << at[0] << "," << at[1] << " unchanged since";
    FlipPixel(at[0], at[1]);
    PresentScreen();
    EXPECT_EQ(Presents().size(), 2u) << at[0] << "," << at[1] << " changed back";
  }
  ClearRecords();
  ForgetPresent();
  PresentScreen();
  PresentScreen();
  EXPECT_EQ(Presents().size(), 1u) << "a forgotten present goes out once";
  SkipSamePresents(false);
  PresentScreen();
  EXPECT_EQ(Presents().size(), 2u) << "with the skip off every present goes out";
}

TEST_F(Quiet, AnIdleTickPresentsNothingWhileEveryChangeShowsInItsRun) {
  RunTick();
  EXPECT_EQ(Presents().size(), 1u) << "the first run shows the cursor";
  ClearRecords();
  for (int run = 0; run < 5; ++run) {
    RunTick();
  }
  EXPECT_TRUE(Presents().empty()) << "nothing changed";

  moveX = 1;
  RunTick();
  moveX = 0;
  EXPECT_EQ(Presents().size(), 1u) << "a cursor step";
  RunTick();
  EXPECT_EQ(Presents().size(), 1u) << "the cursor stands still again";

  Press(kStart);
  Release(kStart);
  EXPECT_EQ(Presents().size(), 1u) << "opening the menu waits for the tick";
  RunTick();
  EXPECT_EQ(Presents().size(), 2u) << "the run shows the menu";
  RunTick();
  EXPECT_EQ(Presents().size(), 2u) << "an idle menu";
  Press(kStart);
  Release(kStart);
  EXPECT_EQ(Presents().size(), 3u) << "closing the menu presents at once";
  RunTick();
  EXPECT_EQ(Presents().size(), 4u) << "the score and cursor come back";
}

TEST_F(Quiet, WhatMakesTheWindowLoseItsPicturePaintsItAgainInTheNextRun) {
  RunTick();
  RunTick();
  ClearRecords();
  SDL_Event f11 = Event(SDL_KEYDOWN);
  f11.key.keysym.sym = SDLK_F11;
  SDL_Event altEnter = Event(SDL_KEYDOWN);
  altEnter.key.keysym.sym = SDLK_RETURN;
  altEnter.key.keysym.mod = KMOD_LALT;
  struct Case {
    const char* what;
    SDL_Event event;
    bool paints;
  };
  // Only the platform's own window keys switch; the browser keeps F11 for itself.
  const bool window = kPlatform.desktop != 0;
  const bool f11Switches = window && (kPlatform.windowKeys & kF11Key) != 0;
  const bool altEnterSwitches = window && (kPlatform.windowKeys & kAltEnterKey) != 0;
  const Case cases[] = {{"expose", Event(SDL_VIDEOEXPOSE), true},
                        {"focus", Event(SDL_ACTIVEEVENT), true},
                        {"F11", f11, f11Switches},
                        {"Alt+Enter", altEnter, altEnterSwitches}};
  for (const Case& c : cases) {
    if (std::string(c.what) == "Alt+Enter" && !altEnterSwitches) {
      continue;  // Enter is Start there, which draws the menu
    }
    ClearRecords();
    HandleEvent(c.event);
    RunTick();
    EXPECT_EQ(Presents().size(), c.paints ? 1u : 0u) << c.what;
    RunTick();
    EXPECT_EQ(Presents().size(), c.paints ? 1u : 0u) << c.what << ", once";
  }
}

// Each sound from its start: how much of it the mixer took, and when.
struct Heard {
  std::uint32_t length = 0;  // bytes
  std::atomic<std::uint32_t> mixed{0};
  std::atomic<bool> ended{false};
  std::uint32_t periodsAtStart = 0;
  std::atomic<std::int32_t> periodsAtFirstMix{-1};
};
Heard heard[64];
std::atomic<int> started{0};
std::atomic<std::uint32_t> periods{0};  // mixer callbacks so far

void CountPeriod(void*, Uint8*, int) { ++periods; }

void Mixed(int, void*, int len, void* slot) {
  Heard& h = *static_cast<Heard*>(slot);
  std::int32_t none = -1;
  h.periodsAtFirstMix.compare_exchange_strong(none, static_cast<std::int32_t>(periods.load()));
  h.mixed += static_cast<std::uint32_t>(len);
}

void Ended(int, void* slot) { static_cast<Heard*>(slot)->ended = true; }

void OnSound(int channel, Mix_Chunk* chunk) {
  const int n = started++;
  if (channel < 0 || n >= 64) {
    return;
  }
  heard[n].length = chunk->alen;
  heard[n].periodsAtStart = periods;
  Mix_RegisterEffect(channel, Mixed, Ended, &heard[n]);
}

bool AllEnded() {
  for (int i = 0; i < started; ++i) {
    if (!heard[i].ended) {
      return false;
    }
  }
  return true;
}

// One run of the tick as the timer makes it, a tick's time after the last.
void TimedRun() {
  SDL_Delay(120);
  RunTick();
}

// The mixer's thread goes to rest in its next period.
bool RestsSoon() {
  for (int wait = 0; wait < 50 && !SoundResting(); ++wait) {
    SDL_Delay(5);
  }
  return SoundResting();
}

// The sound rests after two runs of the tick with nothing playing: a device that stops (the
// page's) waits for the second, the mixer's thread rests in its next period after the first.
bool RestsAfterTwoQuietRuns() {
  TimedRun();
  TimedRun();
  return RestsSoon();
}

TEST_F(Quiet, EverySoundOfAPlayedGameIsMixedWholeAndTheDeviceSleepsAfterTheLast) {
  SleepWhenSilent(true);
  Mix_SetPostMix(CountPeriod, nullptr);
  SetSoundHook(OnSound);
  DrawBubble();
  EXPECT_TRUE(RestsAfterTwoQuietRuns()) << "silent from the start";

  // Select and pop, select and cancel, select and cancel in one run: sounds alone, from a
  // sleeping device, and sounds on top of each other.
  SetBoard({"..........", "..........", "..........", "..........", "2233......",
            "4455......", "11223344.."});
  const std::uint32_t periodsBefore = periods;
  int fromSleep = 0;
  auto act = [&](std::initializer_list<std::uint8_t> buttons, int runs) {
    const int cell = FirstPairCell();
    ASSERT_GE(cell, 0);
    mx = static_cast<Sint8>(cell % 10);
    my = static_cast<Sint8>(cell / 10);
    fromSleep += RestsSoon() ? 1 : 0;
    for (std::uint8_t b : buttons) {
      Press(b);
    }
    for (int run = 0; run < runs; ++run) {
      TimedRun();
      if (run == 0 && runs == 3) {
        Press(kX);  // after the pop: X only clears its flag
      }
    }
    for (std::uint8_t b : {kB, kX}) {
      Release(b);
    }
    TimedRun();
    TimedRun();
    TimedRun();
  };
  act({kB}, 2);      // select, then pop
  act({kB}, 1);      // select...
  act({kX}, 1);      // ...and cancel
  act({kB, kX}, 1);  // select and cancel in one run
  act({kB}, 2);
  act({kB}, 3);      // select, pop, and an X with nothing to cancel
  EXPECT_EQ(Sounds(), (std::vector<int>{0, 1, 0, 2, 0, 2, 0, 1, 0, 1}));
  ASSERT_EQ(started, static_cast<int>(Sounds().size()));
  EXPECT_GE(fromSleep, 3) << "sounds woke a sleeping device";
  EXPECT_NE(periods, periodsBefore) << "the device mixed";

  for (int wait = 0; wait < 50 && !AllEnded(); ++wait) {
    SDL_Delay(20);
  }
  const bool rests = RestsAfterTwoQuietRuns();
  for (int i = 0; i < started; ++i) {
    EXPECT_TRUE(heard[i].ended) << "sound " << i << " ended";
    EXPECT_EQ(heard[i].mixed, heard[i].length) << "sound " << i << " was mixed whole";
    EXPECT_LE(heard[i].periodsAtFirstMix - static_cast<std::int32_t>(heard[i].periodsAtStart), 1)
        << "sound " << i << " waited at most one mixer period";
  }
  EXPECT_TRUE(rests) << "asleep after the last sound";
  const std::uint32_t asleep = periods;
  SDL_Delay(100);
  EXPECT_EQ(periods, asleep) << "a sleeping device mixes nothing";

  // The volume set while the device sleeps is the next sound's.
  _VOLUME = 50;
  Press(16);  // volume up
  Release(16);
  EXPECT_EQ(Mix_Volume(0, -1), 60);
  SleepWhenSilent(false);  // the rest holds the device's lock, which Mix_SetPostMix takes
  SetSoundHook(nullptr);
  Mix_SetPostMix(nullptr, nullptr);
}

TEST(QuietStartUp, FollowsThePlatform) {
  ResetGame();
  QuietWhenIdle();
  PresentScreen();
  PresentScreen();
  EXPECT_EQ(Presents().size(), kPlatform.skipSamePresents != 0 ? 1u : 2u) << kPlatform.name;
  Mix_HaltChannel(-1);
  QuietSound();  // two runs of the tick with nothing playing
  QuietSound();
  EXPECT_EQ(RestsSoon(), kPlatform.silentSoundRests != 0) << kPlatform.name;
  SkipSamePresents(false);
  SleepWhenSilent(false);
  EXPECT_FALSE(SoundResting());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING) << "never paused";
  ResetGame();
}

#ifdef __linux__
long Slack() { return prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0); }
std::atomic<long> timerSlack{-1}, soundSlack{-1};
Uint32 ReadTimerSlack(Uint32, void*) {
  timerSlack = Slack();
  return 0;
}
void ReadSoundSlack(void*, Uint8*, int) { soundSlack = Slack(); }

// The slack of the thread SDL runs its timers on, which runs the tick too.
long TimerThreadSlack() {
  timerSlack = -1;
  SDL_AddTimer(10, ReadTimerSlack, nullptr);
  for (int wait = 0; wait < 100 && timerSlack < 0; ++wait) {
    SDL_Delay(10);
  }
  return timerSlack;
}

// Classic SDL's timer thread looks for a due timer every millisecond: once the screen has stood
// still for a second it may be woken later, until a run shows something again. No other thread
// is, and no thread of the desktop library, whose timer thread sleeps until a timer is due.
TEST(QuietStartUp, APollingTimerThreadSleepsLongerOnlyWhileTheScreenStandsStill) {
  ResetGame();
  QuietWhenIdle();
  const long main = Slack();
  const bool polls = SDL_Linked_Version()->patch < 50;  // classic SDL; the desktop library is 1.2.50 on
  const long idle = polls && kPlatform.idleTimerSlackMs != 0 ? kPlatform.idleTimerSlackMs * 1000000L : main;
  const long startSlack = TimerThreadSlack();
  StartTick();
  // Nine runs of the tick after the first, slower under an emulator or a sanitizer.
  SDL_Delay(1500);
  long still = TimerThreadSlack();
  for (int wait = 0; wait < 50 && still != idle; ++wait) {
    SDL_Delay(100);
    still = TimerThreadSlack();
  }
  ClearRecords();
  moveX = 1;
  const bool stepped = WaitPresents(1);
  moveX = 0;
  const long moved = TimerThreadSlack();
  StopTick();
  SkipSamePresents(false);
  SleepWhenSilent(false);  // before Mix_SetPostMix takes the device's lock
  Mix_SetPostMix(ReadSoundSlack, nullptr);
  for (int wait = 0; wait < 100 && soundSlack < 0; ++wait) {
    SDL_Delay(10);
  }
  Mix_SetPostMix(nullptr, nullptr);
  ResetGame();

  const std::string on = std::string(kPlatform.name) + (polls ? ", classic SDL" : ", the desktop library");
  EXPECT_EQ(startSlack, main) << on;
  EXPECT_EQ(still, idle) << on;
  ASSERT_TRUE(stepped) << "a cursor step shows";
  EXPECT_EQ(moved, main) << on << ": a run that shows something";
  EXPECT_EQ(soundSlack, main) << "the sound thread keeps its period";
  EXPECT_LT(main, 1000000L) << "the main thread has the system's own";
}
#endif

}  // namespace
