// The game with its hand-over pointed at a stub program, driven from inside by a scripted
// player, and able to make one SDL call fail. Usage: variant_game MODE, where MODE is
//   quit        play, then send a quit event
//   menu-quit   play, open the menu and choose Quit game
//   fail-video, fail-mixer, fail-bmp:N, fail-wav:N   make that call (the Nth decode) fail
#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "app/app.h"

namespace {

std::string mode;
int decodes = 0;
// The player starts once SDL is up, which the video mode call tells.
std::mutex upLock;
std::condition_variable upSignal;
bool up = false;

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

}  // namespace

extern "C" {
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
    return -1;
  }
  return __real_Mix_OpenAudio(rate, format, channels, chunk);
}

SDL_Surface* __real_SDL_LoadBMP_RW(SDL_RWops* src, int freesrc);
SDL_Surface* __wrap_SDL_LoadBMP_RW(SDL_RWops* src, int freesrc) {
  if (FailingDecode("fail-bmp:")) {
    SDL_RWclose(src);
    SDL_SetError("damaged picture");
    return nullptr;
  }
  return __real_SDL_LoadBMP_RW(src, freesrc);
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
  return GameMain();
}
