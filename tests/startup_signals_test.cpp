// SIGINT and SIGTERM sent to the running executable (POSIX systems: Windows has no signals).
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include "startup.h"

namespace {

TEST(Startup, SignalsEndTheGameThroughTheQuitEventEveryTime) {
  // Classic SDL's own handler could hang the game in about one run in four.
  for (const int number : {SIGINT, SIGTERM}) {
    for (int i = 0; i < 10; ++i) {
      Child child = Spawn({VARIANT_EXE, "play"}, {});
      ASSERT_TRUE(ReadUntil(child, kPlaying, 30000)) << "the game did not start";
      SendSignal(child, number);
      const Outcome run = Finish(child, 10000);
      ASSERT_EQ(run.status, kEndStatus) << strsignal(number) << ", run " << i << ": " << run.out;
      EXPECT_EQ(run.out, kPlaying + kEnding) << "stop, free and hand over as on a quit event";
    }
  }
}

TEST(Startup, SigintIgnoredFromTheStartStaysIgnored) {
  Child child = Spawn({VARIANT_EXE, "play"}, {}, true);
  ASSERT_TRUE(ReadUntil(child, kPlaying, 30000));
  SendSignal(child, SIGINT);
  EXPECT_FALSE(ReadUntil(child, "", 1000)) << "SIGINT ended the game";
  SendSignal(child, SIGTERM);
  const Outcome run = Finish(child, 10000);
  EXPECT_EQ(run.status, kEndStatus);
  EXPECT_EQ(run.out, kPlaying + kEnding);
}

}  // namespace
