// The executable as a whole: start-up failures, and the hand-over to the menu program at exit.
#include <gtest/gtest.h>

#include <string>

#include "startup.h"

namespace {

TEST(Startup, SdlFailurePrintsWhyAndExitsWithOne) {
  const Outcome run = Start({GAME_EXE}, {"SDL_VIDEODRIVER=no-such-driver"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("Unable to init SDL: ", 0), 0u) << run.out;
  EXPECT_GT(run.out.size(), std::string("Unable to init SDL: \n").size()) << "SDL's reason";
  EXPECT_EQ(run.out.back(), '\n');
}

TEST(Startup, FailuresEndWithOneAndNeverHandOver) {
  struct Case {
    const char* mode;
    std::string out;
  };
  const Case cases[] = {
      {"fail-video", "Unable to set 320x240 video: no such mode here\n"},
      {"fail-mixer", ""},  // its word goes to standard error, below
      {"fail-wav:2", "Unable to decode embedded asset sPung: damaged sound\n"},
      {"fail-bmp:0", "Unable to decode embedded asset iImage: damaged picture\n"},
      {"fail-bmp:1", "Unable to decode embedded asset iBubble: damaged picture\n"},
      {"fail-bmp:2", "Unable to decode embedded asset iMenu: damaged picture\n"},
      {"fail-bmp:3", "Unable to decode embedded asset iDigit: damaged picture\n"},
      {"fail-bmp:4", "Unable to decode embedded asset iKelm: damaged picture\n"},
      // The digit sheet, the only 32-bit one, is copied without its alpha mask.
      {"fail-copy", "Unable to decode embedded asset iDigit: no memory for a copy\n"},
  };
  for (const Case& c : cases) {
    std::string mode = c.mode;
    if (mode.rfind("fail-bmp:", 0) == 0) {  // counted from the first sheet
      mode = "fail-bmp:" + std::to_string(kFirstSheet + std::stoi(mode.substr(9)));
    }
    const Outcome run = Start({VARIANT_EXE, mode}, {});
    EXPECT_EQ(run.status, 1) << c.mode;
    EXPECT_EQ(run.out, c.out) << c.mode << ": the menu program must not start";
  }
}

TEST(Startup, NoSoundDeviceSaysWhyOnStandardErrorOnly) {
  const Outcome run = Start({VARIANT_EXE, "fail-mixer"}, {});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string line =
      "Unable to open the sound device: no sound card here; to play without sound, set "
      "SDL_AUDIODRIVER=dummy";
  EXPECT_EQ(run.err, line + "\n" + Boxed(line));
}

// A player without a console sees each failure's line: on Windows in a message box, whose text a
// test reads on standard error; elsewhere standard output is the player's to see, and nothing
// more is shown.
TEST(Startup, FailuresAreShownToAPlayerWithoutAConsole) {
  const Outcome sdl = Start({GAME_EXE}, {"SDL_VIDEODRIVER=no-such-driver"});
  EXPECT_EQ(sdl.status, 1);
  ASSERT_FALSE(sdl.out.empty());
  EXPECT_EQ(sdl.err, Boxed(sdl.out.substr(0, sdl.out.size() - 1)));
  const std::string modes[] = {"fail-video", "fail-wav:2", "fail-bmp:" + std::to_string(kFirstSheet)};
  for (const std::string& mode : modes) {
    const Outcome run = Start({VARIANT_EXE, mode}, {});
    EXPECT_EQ(run.status, 1) << mode;
    ASSERT_FALSE(run.out.empty()) << mode;
    EXPECT_EQ(run.err, Boxed(run.out.substr(0, run.out.size() - 1))) << mode;
  }
}

TEST(Startup, QuitEventEndsThePlatformsWay) {
  const Outcome run = Start({VARIANT_EXE, "quit"}, {});
  EXPECT_EQ(run.out, kEnding);
  EXPECT_EQ(run.status, kEndStatus) << "replaced by the stub on the console, else status 0";
}

TEST(Startup, QuitGameEndsThePlatformsWay) {
  const Outcome run = Start({VARIANT_EXE, "menu-quit"}, {});
  EXPECT_EQ(run.out, kEnding);
  EXPECT_EQ(run.status, kEndStatus);
}

TEST(Startup, GameWithoutItsMenuProgramEndsWithZero) {
  // As on a desktop, where /usr/gp2x/gp2xmenu is not there: the hand-over fails, the process
  // ends normally.
  const Outcome run = Start({NO_MENU_EXE, "quit"}, {});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

TEST(Startup, RandomPlayThenQuitEndsThePlatformsWay) {
  const Outcome run = Start({VARIANT_EXE, "soak", "7"}, {});
  EXPECT_EQ(run.out, "soak: seed 7, state held over 500 runs\n" + kEnding);
  EXPECT_EQ(run.status, kEndStatus);
}

}  // namespace
