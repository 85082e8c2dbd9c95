// Reads the board back from a screenshot of another process's game, for the PortMaster stand-in
// run (ports/portmaster/play.sh): the screen must be the game's 320 x 240 picture at the largest
// whole multiple that fits it, centred on black, with whole pixels, and every cell must be one
// the game's own sheets draw (a tile, maybe the selection tile, maybe a bubble, maybe the cursor
// frame over it), and every score digit a glyph on the top bar, compared pixel by pixel.
// Usage: port-picture SHOT.ppm  (a binary PPM of the whole screen, as `import` writes it)
// Prints "scale N", "place X Y" (the picture's top left corner), "cursor N", "board" with 70
// colours (0 empty), "selected" with 70 flags, "group" with the flags of the cursor cell's
// group, and "score" with its seven digits; exits 1 with the reason when the picture is not so.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/screen.h"
#include "view/view.h"

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * w + x)]; }
};

bool ReadPpm(const char* path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> picture.w >> picture.h >> max;
  in.get();
  if (!in || magic != "P6" || max != 255 || picture.w <= 0 || picture.h <= 0) {
    return false;
  }
  picture.rgb.resize(3 * static_cast<std::size_t>(picture.w) * picture.h);
  in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
  return static_cast<std::size_t>(in.gcount()) == picture.rgb.size();
}

// The cell as the game draws it: tile, selection tile under a bubble, bubble, cursor frame.
void DrawCell(int c, int r, int colour, bool selected, bool cursor) {
  const Sint16 x = static_cast<Sint16>(32 * c), y = static_cast<Sint16>(32 * r + 16);
  PutSurface(image, screen, static_cast<Sint16>(32 * ((c + r) % 2)), 0, x, y, 32, 32);
  if (colour != 0) {
    if (selected) {
      PutSurface(image, screen, 96, 0, x, y, 32, 32);
    }
    PutSurface(bubble, screen, static_cast<Sint16>(32 * (colour - 1)), 0, x, y, 32, 32);
  }
  if (cursor) {
    PutSurface(image, screen, 64, 0, x, y, 32, 32);
  }
}

// Whether a w x h area of the game's surface at (x0, y0) holds the picture's pixels; the
// display's colour depth may round each channel a little.
bool AreaMatches(const Picture& small, int x0, int y0, int w, int h) {
  SDL_LockSurface(screen);
  bool same = true;
  for (int y = y0; same && y < y0 + h; ++y) {
    for (int x = x0; same && x < x0 + w; ++x) {
      const Uint16 pixel = static_cast<const Uint16*>(screen->pixels)[y * screen->pitch / 2 + x];
      Uint8 rgb[3];
      SDL_GetRGB(pixel, screen->format, &rgb[0], &rgb[1], &rgb[2]);
      const unsigned char* seen = small.At(x, y);
      for (int i = 0; i < 3; ++i) {
        same = same && std::abs(seen[i] - rgb[i]) <= 12;
      }
    }
  }
  SDL_UnlockSurface(screen);
  return same;
}

bool CellMatches(const Picture& small, int c, int r) {
  return AreaMatches(small, 32 * c, 32 * r + 16, 32, 32);
}

// The digit that score cell i (0 = leftmost) shows on the bar, or -1: a glyph whose pure green
// shows the bar through, as the game draws it.
int ScoreDigit(const Picture& small, int i) {
  const Sint16 x = static_cast<Sint16>(246 + 10 * i);
  for (int d = 0; d <= 9; ++d) {
    DrawTopBar();
    PutDigit(static_cast<Uint32>(d), 1, x, 1);
    if (AreaMatches(small, x, 1, 10, 13)) {
      return d;
    }
  }
  return -1;
}

int Fail(const std::string& why) {
  std::printf("port-picture: %s\n", why.c_str());
  SDL_Quit();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::printf("usage: port-picture SHOT.ppm  read the board from a screenshot of the whole screen\n");
    return argc == 2 ? 0 : 2;
  }
  Picture shot;
  if (!ReadPpm(argv[1], shot)) {
    std::printf("port-picture: %s is no binary PPM\n", argv[1]);
    return 2;
  }
  if (shot.w < 320 || shot.h < 240) {
    std::printf("port-picture: the screen is %d x %d, smaller than the picture\n", shot.w, shot.h);
    return 1;
  }
  // Where the picture must be: the largest whole multiple, centred.
  const int scale = FitScale(shot.w, shot.h);
  const int left = (shot.w - 320 * scale) / 2, top = (shot.h - 240 * scale) / 2;
  // Black around it.
  int lit = 0;
  for (int y = 0; y < shot.h; ++y) {
    for (int x = 0; x < shot.w; ++x) {
      const bool inside = x >= left && y >= top && x < left + 320 * scale && y < top + 240 * scale;
      const unsigned char* p = shot.At(x, y);
      lit += !inside && (p[0] | p[1] | p[2]) != 0;
    }
  }
  if (lit != 0) {
    std::printf("port-picture: %d pixels of the border around the %dx picture at (%d, %d) are not black\n", lit,
                scale, left, top);
    return 1;
  }
  // Whole pixels: every scale x scale block of the picture is one colour.
  int blurred = 0;
  Picture small;
  small.w = 320;
  small.h = 240;
  small.rgb.resize(3 * 320 * 240);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const unsigned char* p = shot.At(left + scale * x, top + scale * y);
      bool one = true;
      for (int j = 0; j < scale && one; ++j) {
        for (int i = 0; i < scale && one; ++i) {
          one = std::memcmp(p, shot.At(left + scale * x + i, top + scale * y + j), 3) == 0;
        }
      }
      blurred += one ? 0 : 1;
      std::memcpy(&small.rgb[3 * (y * 320 + x)], p, 3);
    }
  }
  if (blurred != 0) {
    std::printf("port-picture: %d of the 76800 %d x %d blocks are not one colour: not a whole-pixel %dx scale\n",
                blurred, scale, scale, scale);
    return 1;
  }

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (Init() == 0) {
    return Fail("the game's sheets did not load");
  }
  int colours[70], cursor = -1;
  bool selected[70];
  for (int cell = 0; cell < 70; ++cell) {
    const int c = cell % 10, r = cell / 10;
    bool found = false;
    for (int frame = 0; frame < 2 && !found; ++frame) {
      for (int colour = 0; colour <= 5 && !found; ++colour) {
        for (int sel = 0; sel < 2 && !found; ++sel) {
          if (colour == 0 && sel == 1) {
            continue;
          }
          DrawCell(c, r, colour, sel != 0, frame != 0);
          if (CellMatches(small, c, r)) {
            found = true;
            colours[cell] = colour;
            selected[cell] = sel != 0;
            if (frame != 0) {
              if (cursor >= 0) {
                return Fail("two cursor frames, cells " + std::to_string(cursor) + " and " + std::to_string(cell));
              }
              cursor = cell;
            }
          }
        }
      }
    }
    if (!found) {
      return Fail("cell " + std::to_string(cell) + " is none the game draws");
    }
  }
  if (cursor < 0) {
    return Fail("no cursor frame");
  }
  // The cursor cell's group: its colour's cells joined to it through edges.
  bool group[70] = {};
  if (colours[cursor] != 0) {
    std::vector<int> todo{cursor};
    group[cursor] = true;
    while (!todo.empty()) {
      const int cell = todo.back();
      todo.pop_back();
      const int c = cell % 10, r = cell / 10;
      const int next[4] = {c > 0 ? cell - 1 : -1, c < 9 ? cell + 1 : -1, r > 0 ? cell - 10 : -1, r < 6 ? cell + 10 : -1};
      for (int n : next) {
        if (n >= 0 && !group[n] && colours[n] == colours[cursor]) {
          group[n] = true;
          todo.push_back(n);
        }
      }
    }
  }
  std::string board, sel, grp;
  for (int cell = 0; cell < 70; ++cell) {
    board += static_cast<char>('0' + colours[cell]);
    sel += selected[cell] ? '1' : '0';
    grp += group[cell] ? '1' : '0';
  }
  std::string score;
  for (int i = 0; i < 7; ++i) {
    const int d = ScoreDigit(small, i);
    if (d < 0) {
      return Fail("score cell " + std::to_string(i) + " is no digit the game draws on the bar");
    }
    score += static_cast<char>('0' + d);
  }
  std::printf("scale %d\nplace %d %d\ncursor %d\nboard %s\nselected %s\ngroup %s\nscore %s\n", scale, left,
              top, cursor, board.c_str(), sel.c_str(), grp.c_str(), score.c_str());
  SDL_Quit();
  return 0;
}
