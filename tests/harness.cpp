// The test harness: headless start-up, recording of presents and sounds, and board helpers.
#include "harness.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "app/app.h"
#include "board/board.h"
#include "pairs.h"
#include "input/buttons.h"
#include "input/pointer.h"
#include "platform/os.h"
#include "view/assets.h"
#include "view/view.h"

namespace {

std::mutex recordLock;
std::condition_variable presented;
std::vector<SDL_Rect> presents;
std::vector<std::uint32_t> presentTimes;
std::vector<int> sounds;
std::atomic<int> presenting{0};
std::atomic<int> mostPresenting{0};
std::atomic<PresentHook> presentHook{nullptr};
std::atomic<SoundHook> soundHook{nullptr};

}  // namespace

// The linker routes the game's calls through these, so every present and sound is seen.
extern "C" void __real_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
extern "C" void __wrap_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  // Two presents at once would mean two threads drawing at once.
  const int now = ++presenting;
  for (int most = mostPresenting; now > most && !mostPresenting.compare_exchange_weak(most, now);) {
  }
  const PresentHook hook = presentHook;
  if (hook == nullptr || hook(s, x, y, w, h)) {
    __real_SDL_UpdateRect(s, x, y, w, h);
  }
  --presenting;
  std::lock_guard<std::mutex> hold(recordLock);
  presentTimes.push_back(SDL_GetTicks());
  presents.push_back({static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                      static_cast<Uint16>(h)});
  presented.notify_all();
}

extern "C" int __real_Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks);
extern "C" int __wrap_Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  {
    std::lock_guard<std::mutex> hold(recordLock);
    int index = -1;
    for (int i = 0; i < 3; ++i) {
      if (wave[i] == chunk) {
        index = i;
      }
    }
    // Anything but a single play on the first free channel is recorded as a wrong sound.
    sounds.push_back(channel == -1 && loops == 0 && ticks == -1 ? index : -2);
  }
  const SoundHook hook = soundHook;
  if (hook == nullptr) {
    return __real_Mix_PlayChannelTimed(channel, chunk, loops, ticks);
  }
  SDL_LockAudio();
  const int playing = __real_Mix_PlayChannelTimed(channel, chunk, loops, ticks);
  hook(playing, chunk);
  SDL_UnlockAudio();
  return playing;
}

std::vector<SDL_Rect> Presents() {
  std::lock_guard<std::mutex> hold(recordLock);
  return presents;
}

std::vector<int> Sounds() {
  std::lock_guard<std::mutex> hold(recordLock);
  return sounds;
}

std::vector<std::uint32_t> PresentTimes() {
  std::lock_guard<std::mutex> hold(recordLock);
  return presentTimes;
}

int MostPresentsAtOnce() { return mostPresenting; }

void SetPresentHook(PresentHook hook) { presentHook = hook; }

void SetSoundHook(SoundHook hook) { soundHook = hook; }

void ClearRecords() {
  std::lock_guard<std::mutex> hold(recordLock);
  mostPresenting = 0;
  presentTimes.clear();
  presents.clear();
  sounds.clear();
}

bool WaitPresents(std::size_t n, std::uint32_t timeoutMs) {
  std::unique_lock<std::mutex> hold(recordLock);
  return presented.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                            [n] { return presents.size() >= n; });
}

void DrainEvents() {
  SDL_Event stale;
  while (SDL_PollEvent(&stale) != 0) {
  }
}

void ResetGame() {
  for (ButtonFlag* flag :
       {&isUPkey, &isUPLEFTkey, &isLEFTkey, &isDOWNLEFTkey, &isDOWNkey, &isDOWNRIGHTkey,
        &isRIGHTkey, &isUPRIGHTkey, &isStartKey, &isSelectKey, &isLkey, &isRkey, &isAkey,
        &isBkey, &isXkey, &isYkey, &isVolUPkey, &isVolDOWNkey, &isENTERkey}) {
    *flag = 0;
  }
  moveX = 0;
  moveY = 0;
  ForgetPointer();
  _wayIs = 0;
  GAME = 1;
  isMenu = 0;
  done = 0;
  _currMenu = 0;
  _VOLUME = 127;
  _timer = 120;
  sum = 0;
  _jogak = 0;
  ox = 5;
  oy = 3;
  Start(1);
  ClearRecords();
}

void SetBoard(const std::vector<std::string>& rows) {
  _gu = 0;
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 10; ++c) {
      const char cell = rows.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c));
      PAN[c + 10 * r] = cell == '.' ? 0 : static_cast<std::uint8_t>(cell - '0');
      checkPan[c + 10 * r] = 0;
      _gu = static_cast<std::uint8_t>(_gu + (cell == '.' ? 0 : 1));
    }
  }
  _check = 0;
  sum = 0;
}

namespace {

std::vector<std::string> Rows(const std::uint8_t* cells, bool marks) {
  std::vector<std::string> rows;
  for (int r = 0; r < 7; ++r) {
    std::string row;
    for (int c = 0; c < 10; ++c) {
      const std::uint8_t v = cells[c + 10 * r];
      row += v == 0 ? '.' : marks ? '#' : static_cast<char>('0' + v);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::vector<std::string> BoardRows() { return Rows(PAN, false); }
std::vector<std::string> MarkRows() { return Rows(checkPan, true); }

void RestoreAssets() {
  if (wave[0] == nullptr) {
    wave[0] = LoadSound(sChoice, sChoice_size);
    wave[1] = LoadSound(sPung, sPung_size);
    wave[2] = LoadSound(sUn, sUn_size);
  }
  if (image == nullptr) {
    image = LoadSheet(iImage, iImage_size);
    KeySheet(image);
    bubble = LoadSheet(iBubble, iBubble_size);
    KeySheet(bubble);
    const std::uint8_t open = isMenu;
    isMenu = 0;
    InitMenu(iMenu, iMenu_size, 110, 80, 3, 6, 30);
    isMenu = open;
  }
}

bool HasSameColourNeighbours() {
  return FirstPairCell() >= 0;
}

SDL_Event JoyButton(std::uint8_t type, std::uint8_t number) {
  SDL_Event event{};
  event.type = type;
  event.jbutton.button = number;
  return event;
}

std::uint16_t ScreenPixel(int x, int y) {
  SDL_LockSurface(screen);
  const auto* row = static_cast<const std::uint8_t*>(screen->pixels) + y * screen->pitch;
  const std::uint16_t value = reinterpret_cast<const std::uint16_t*>(row)[x];
  SDL_UnlockSurface(screen);
  return value;
}

std::uint16_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint16_t>(SDL_MapRGB(screen->format, r, g, b));
}

std::vector<std::uint16_t> ScreenCopy() {
  std::vector<std::uint16_t> pixels;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      pixels.push_back(ScreenPixel(x, y));
    }
  }
  return pixels;
}

// Screen pixel value of a sheet pixel, as a blit converts it.
std::uint16_t SheetPixel(SDL_Surface* sheet, int x, int y) {
  SDL_LockSurface(sheet);
  const std::uint8_t bpp = sheet->format->BytesPerPixel;
  const auto* at = static_cast<const std::uint8_t*>(sheet->pixels) + y * sheet->pitch + x * bpp;
  std::uint32_t value = 0;
  for (int i = bpp - 1; i >= 0; --i) {
    value = value << 8 | at[i];
  }
  SDL_UnlockSurface(sheet);
  std::uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(value, sheet->format, &r, &g, &b);
  return Rgb(r, g, b);
}

bool IsKey(SDL_Surface* sheet, int x, int y) { return SheetPixel(sheet, x, y) == Rgb(0, 255, 0); }

// Whether the screen shows the sheet's w x h piece at (sx, sy) drawn at (dx, dy): every pixel
// that is not transparent matches.
bool Shows(SDL_Surface* sheet, int sx, int sy, int dx, int dy, int w, int h) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!IsKey(sheet, sx + x, sy + y) &&
          ScreenPixel(dx + x, dy + y) != SheetPixel(sheet, sx + x, sy + y)) {
        return false;
      }
    }
  }
  return true;
}

int main(int argc, char** argv) {
  SetEnvDefault("SDL_VIDEODRIVER", "dummy");
  SetEnvDefault("SDL_AUDIODRIVER", "dummy");
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  if (Init() == 0) {
    std::printf("the game could not start headless\n");
    return 1;
  }
  InitStick(0);
  ResetGame();
  const int result = RUN_ALL_TESTS();
  WaitTickIdle();
  SDL_Quit();
  // Not a return: under node, once a test has slept through asyncify, the runtime ends with
  // status 0 whatever main returns, and ctest would pass a failed test.
  std::exit(result);
}
