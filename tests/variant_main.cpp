// The game with its hand-over pointed at a stub program, driven from inside by a scripted
// player, and able to make one SDL call fail. Usage: variant_game MODE, where MODE is
//   play        play until something else ends the game; says "playing" at the first present
//   quit        play, then send a quit event
//   menu-quit   play, open the menu and choose Quit game
//   soak SEED   play a seeded random stream through the real loop and timer, checking the state
//               at every present, then send a quit event; says on standard output how it went
//   fail-video, fail-mixer, fail-bmp:N, fail-wav:N   make that call (the Nth decode) fail
//   fail-copy   give every 32-bit sheet an alpha mask, as some libraries do, and fail the copy
//               that takes it away
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "app/app.h"
#include "board/board.h"
#include "random_play.h"
#include "state_check.h"
#include "view/view.h"

namespace {

std::string mode;
int decodes = 0;
// The player starts once SDL is up, which the video mode call tells.
std::mutex upLock;
std::condition_variable upSignal;
bool up = false;

// The soak: runs of the tick that armed the next one, counted off the main thread.
constexpr std::uint32_t kSoakRuns = 500;
std::uint32_t soakSeed = 0;
std::thread::id mainThread;
std::atomic<std::uint32_t> runs{0};

bool Failing(const char* what) { return mode == what; }

bool FailingDecode(const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (mode.compare(0, n, prefix) != 0) {
    return false;
  }
  return ++decodes == std::stoi(mode.substr(n));
}

void Push(std::uint8_t type, std::uint8_t button) {
  SDL_Event event{};
  event.type = type;
  event.jbutton.button = button;
  SDL_PushEvent(&event);
}

void Player() {
  {
    std::unique_lock<std::mutex> hold(upLock);
    upSignal.wait(hold, [] { return up; });
  }
  SDL_Delay(1000);
  if (mode == "quit") {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  } else if (mode == "menu-quit") {
    Push(SDL_JOYBUTTONDOWN, 8);  // Start
    Push(SDL_JOYBUTTONUP, 8);
    Push(SDL_JOYBUTTONDOWN, 0);  // up: New game wraps to Quit game
    SDL_Delay(400);
    Push(SDL_JOYBUTTONUP, 0);
    Push(SDL_JOYBUTTONDOWN, 13);  // B
  }
}

void SoakPlayer() {
  {
    std::unique_lock<std::mutex> hold(upLock);
    upSignal.wait(hold, [] { return up; });
  }
  PlayRandomly(soakSeed, runs, kSoakRuns, 60000);
  PushQuit();
}

// A broken rule ends the soak at once, without the hand-over.
void SoakFault(const std::string& what) {
  std::printf("soak: after %u runs: %s\n", runs.load(), what.c_str());
  std::fflush(stdout);
  std::_Exit(3);
}

}  // namespace

extern "C" {
void __real_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
void __wrap_SDL_UpdateRect(SDL_Surface* s, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  static std::uint32_t presents = 0;
  if (mode == "play" && presents++ == 0) {
    std::printf("playing\n");
    std::fflush(stdout);
  }
  if (mode == "soak") {
    // Every present happens under the tick's lock, so the state is still.
    if (s != screen || x != 0 || y != 0 || w != 320 || h != 240) {
      SoakFault("a present of less than the whole screen");
    }
    const std::string fault = StateFault();
    if (!fault.empty()) {
      SoakFault(fault);
    }
    // One frame in 16 goes on to SDL, whose whole-screen copy costs more than a run.
    if (++presents % 16 != 0) {
      return;
    }
  }
  __real_SDL_UpdateRect(s, x, y, w, h);
}

SDL_TimerID __real_SDL_AddTimer(Uint32 interval, SDL_NewTimerCallback call, void* param);
SDL_TimerID __wrap_SDL_AddTimer(Uint32 interval, SDL_NewTimerCallback call, void* param) {
  if (std::this_thread::get_id() != mainThread) {
    ++runs;
  }
  return __real_SDL_AddTimer(interval, call, param);
}

SDL_Surface* __real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
SDL_Surface* __wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags) {
  if (Failing("fail-video")) {
    SDL_SetError("no such mode here");
    return nullptr;
  }
  SDL_Surface* video = __real_SDL_SetVideoMode(w, h, bpp, flags);
  {
    std::lock_guard<std::mutex> hold(upLock);
    up = true;
  }
  upSignal.notify_all();
  return video;
}

int __real_Mix_OpenAudio(int rate, Uint16 format, int channels, int chunk);
int __wrap_Mix_OpenAudio(int rate, Uint16 format, int channels, int chunk) {
  if (Failing("fail-mixer")) {
    SDL_SetError("no sound card here");
    return -1;
  }
  return __real_Mix_OpenAudio(rate, format, channels, chunk);
}

SDL_Surface* __real_SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* format, Uint32 flags);
SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* format, Uint32 flags) {
  if (Failing("fail-copy") && src->format->BitsPerPixel == 32 && src->format->Amask != 0) {
    SDL_SetError("no memory for a copy");
    return nullptr;
  }
  return __real_SDL_ConvertSurface(src, format, flags);
}

SDL_Surface* __real_SDL_LoadBMP_RW(SDL_RWops* src, int freesrc);
SDL_Surface* __wrap_SDL_LoadBMP_RW(SDL_RWops* src, int freesrc) {
  if (FailingDecode("fail-bmp:")) {
    SDL_RWclose(src);
    SDL_SetError("damaged picture");
    return nullptr;
  }
  SDL_Surface* sheet = __real_SDL_LoadBMP_RW(src, freesrc);
  if (Failing("fail-copy") && sheet != nullptr && sheet->format->BitsPerPixel == 32 &&
      sheet->format->Amask == 0) {
    SDL_PixelFormat alpha = *sheet->format;
    alpha.Amask = 0xFF000000u;
    alpha.Ashift = 24;
    alpha.Aloss = 0;
    SDL_Surface* masked = __real_SDL_ConvertSurface(sheet, &alpha, SDL_SWSURFACE);
    SDL_FreeSurface(sheet);
    sheet = masked;
  }
  return sheet;
}

Mix_Chunk* __real_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc);
Mix_Chunk* __wrap_Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
  if (FailingDecode("fail-wav:")) {
    SDL_RWclose(src);
    SDL_SetError("damaged sound");
    return nullptr;
  }
  return __real_Mix_LoadWAV_RW(src, freesrc);
}
}

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  if (mode == "quit" || mode == "menu-quit") {
    std::thread(Player).detach();
  }
  if (mode != "soak") {
    return GameMain();
  }

  soakSeed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 0)) : 1;
  mainThread = std::this_thread::get_id();
  _timer = 3;
  std::thread(SoakPlayer).detach();
  if (GameMain() != 0) {
    return 1;
  }
  // Quit game ended the loop (a quit event releases the sheets): play on from the menu it left.
  while (image != nullptr) {
    WaitTickIdle();
    done = 0;
    StartTick();
    EventLoop();
  }
  const std::string volume = VolumeFault();
  if (!volume.empty()) {
    SoakFault(volume);
  }
  if (runs < kSoakRuns) {
    SoakFault("the game stopped running");
  }
  std::printf("soak: seed %u, state held over %u runs\n", soakSeed, kSoakRuns);
  std::fflush(stdout);
  return 0;  // and the exit handler hands over
}
