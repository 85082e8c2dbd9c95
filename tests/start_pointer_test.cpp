// Where the cursor starts when the pointer already rests over the X screen as the game's window
// opens (--at=NAME, one place a run): on the cell under the pointer, or on the start cell when the
// pointer is on the borders around the picture. The desktop library learns the pointer's place
// before the window manager has made the window full screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/board.h"
#include "xwindow.h"

namespace {

const int kScreenW = 1280, kScreenH = 800;

bool DesktopLibrary() { return SDL_Linked_Version()->patch >= 50; }

// Where full screen puts the picture: the desktop library at the largest whole scale, classic
// SDL unscaled; centred either way.
Placement Expected() {
  const int scale = DesktopLibrary() ? 3 : 1;
  return {scale, (kScreenW - 320 * scale) / 2, (kScreenH - 240 * scale) / 2};
}

struct Place {
  const char* name;
  int gameX, gameY;  // a point of the picture, or -1: the screen point below
  int screenX, screenY;
  int cellX, cellY;  // where the cursor must start: the start cell for a point on the borders
};

// On the desktop library these are (640, 400), (1270, 790), (5, 5) and (200, 101).
const Place kPlaces[] = {
    {"cell-5-3", 176, 128, 0, 0, 5, 3},
    {"border-bottom-right", -1, -1, kScreenW - 10, kScreenH - 10, 5, 3},
    {"border-top-left", -1, -1, 5, 5, 5, 3},
    {"cell-0-0", 13, 20, 0, 0, 0, 0},
};

const Place* place = nullptr;

void PointerBeforeTheGame() {
  const Placement at = Expected();
  const int x = place->gameX >= 0 ? at.ScreenX(place->gameX) : place->screenX;
  const int y = place->gameY >= 0 ? at.ScreenY(place->gameY) : place->screenY;
  Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
}

// The cell under the pointer where the X server has it now, or none (-1) off the picture.
std::pair<int, int> CellUnderPointer(const Placement& at) {
  int x = -1, y = -1;
  std::sscanf(Output("xdotool getmouselocation").c_str(), "x:%d y:%d", &x, &y);
  const int gameX = (x - at.x) / at.scale, gameY = (y - at.y) / at.scale;
  if (x < at.x || y < at.y || gameX >= 320 || gameY >= 240 || gameY < 16) {
    return {-1, -1};
  }
  return {gameX / 32, (gameY - 16) / 32};
}

TEST(StartPointer, TheCursorStartsOnTheCellUnderThePointerOrOnTheStartCell) {
  NewGameInPlay();
  Play([] {
    const std::optional<Placement> at = Showing(3);
    ASSERT_TRUE(at) << "the picture never showed";
    const Placement expected = Expected();
    EXPECT_EQ(at->scale, expected.scale);
    EXPECT_EQ(at->x, expected.x);
    EXPECT_EQ(at->y, expected.y);
    SDL_Delay(600);  // a few ticks after the first picture
    std::pair<int, int> want{place->cellX, place->cellY};
    const std::pair<int, int> under = CellUnderPointer(*at);
    if (DesktopLibrary()) {
      EXPECT_EQ(under, place->gameX < 0 ? std::make_pair(-1, -1) : want)
          << place->name << ": the pointer has not moved";
    } else if (under.first >= 0) {
      // Classic SDL moves the pointer to the middle of its full-screen picture.
      want = under;
    }
    EXPECT_EQ(std::make_pair(static_cast<int>(Locked(mx)), static_cast<int>(Locked(my))), want)
        << place->name << ": where the cursor starts";
    SaveShot(std::string("start-pointer-") + place->name + ".png");
  });
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--at=", 5) == 0) {
      for (const Place& p : kPlaces) {
        if (std::strcmp(argv[i] + 5, p.name) == 0) {
          place = &p;
        }
      }
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  if (place == nullptr && !::testing::GTEST_FLAG(list_tests)) {
    std::printf("--at=NAME: cell-5-3, border-bottom-right, border-top-left or cell-0-0\n");
    return 1;
  }
  return WindowTestMain(argc, argv, nullptr,
                        std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24", "openbox",
                        PointerBeforeTheGame);
}
