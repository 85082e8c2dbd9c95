// A recorded game: a fixed board and button sequence, and the frames it must produce. Run against
// both SDL 1.2 libraries, it shows they draw the same pixels.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "board/board.h"
#include "harness.h"
#include "input/buttons.h"
#include "view/view.h"

namespace {

// FNV-1a over every pixel of the screen.
std::uint32_t FrameHash() {
  std::uint32_t hash = 2166136261u;
  for (std::uint16_t pixel : ScreenCopy()) {
    for (int shift = 0; shift < 16; shift += 8) {
      hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 16777619u;
    }
  }
  return hash;
}

struct Step {
  const char* what;
  std::int8_t moveX, moveY;
  std::uint8_t b, x, start;
};

TEST(Frames, RecordedGameDrawsTheRecordedFrames) {
  ResetGame();
  SetBoard({"1122334455", "2233445511", "3344551122", "4455112233",
            "5511223344", "1122334455", "2233445511"});
  DrawBubble();
  const Step steps[] = {
      {"right", 1, 0, 0, 0, 0},           {"down", 0, 1, 0, 0, 0},
      {"select", 0, 0, 1, 0, 0},          {"pop", 0, 0, 1, 0, 0},
      {"select and cancel", -1, 0, 1, 1, 0}, {"cursor leaves a cancelled tile", 0, -1, 0, 0, 0},
      {"menu", 0, 0, 0, 0, 1},            {"menu step", 0, 1, 0, 0, 0},
      {"menu closed", 0, 0, 0, 0, 1},     {"after menu", 1, 1, 0, 0, 0},
  };
  // Recorded from a run; a change to the art changes them all (the failures print the new ones).
  // The last frame equals the one after the pop: the menu's closing redraw took the cancelled
  // tile away, and the cursor is back on the same cell.
  const std::uint32_t expected[] = {
      0xF30A8088, 0xC53F4DA8, 0xE3A6D0E8, 0x00F458D4, 0x86550688,
      0xDD78D4B4, 0x5A4ABC3F, 0xDC82C433, 0x280D7260, 0x00F458D4,
  };
  std::vector<std::uint32_t> seen;
  for (const Step& s : steps) {
    moveX = s.moveX;
    moveY = s.moveY;
    isBkey = s.b;
    isXkey = s.x;
    if (s.start != 0) {
      StartButton();
    }
    RunTick();
    seen.push_back(FrameHash());
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], expected[i]) << steps[i].what << ": 0x" << std::hex << seen[i];
  }
}

}  // namespace
