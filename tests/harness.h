// What every test shares: the game initialised headless once per process, a record of what the
// game presented and played, and small helpers to set up boards and read the screen.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

// Every present the game asked for since the last ClearRecords, and every sound as an index into
// `wave` (-1 for a chunk that is not one of the three).
std::vector<SDL_Rect> Presents();
std::vector<int> Sounds();
void ClearRecords();
// When each recorded present happened (SDL_GetTicks), and the most that were ever in progress at
// the same moment (more than 1 means two threads were drawing at once).
std::vector<std::uint32_t> PresentTimes();
int MostPresentsAtOnce();
// Called inside every present with its arguments, on the presenting thread, which holds the
// tick's lock there; null for none. It returns whether the frame goes on to SDL; either way the
// present is recorded.
using PresentHook = bool (*)(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
void SetPresentHook(PresentHook hook);
// Called inside every start of a sound, right after the mixer took it, with the sound device
// locked so that nothing of it has been mixed yet; null for none.
using SoundHook = void (*)(int channel, Mix_Chunk* chunk);
void SetSoundHook(SoundHook hook);
// Waits until at least n presents have been recorded since ClearRecords; false on timeout.
bool WaitPresents(std::size_t n, std::uint32_t timeoutMs = 5000);

// Drops every event still queued, so a test starts from an empty queue.
void DrainEvents();
// Back to the state right after start-up: play mode, menu closed, no button held, no pointer
// place or click waiting, a fresh board.
void ResetGame();
// Puts a board given as seven rows of ten characters ('.' empty, '1'..'5' colours) in place,
// with no selection, and sets _gu to match.
void SetBoard(const std::vector<std::string>& rows);
// The board as seven rows of ten characters, for readable comparisons.
std::vector<std::string> BoardRows();
// The label grid as seven rows: '.' for 0, '#' for any label.
std::vector<std::string> MarkRows();
// Decodes again what the quit event released, so later tests can draw.
void RestoreAssets();

// A joystick button event (SDL_JOYBUTTONDOWN or SDL_JOYBUTTONUP) of the given button.
SDL_Event JoyButton(std::uint8_t type, std::uint8_t number);

// A small xorshift generator for random tests, apart from the game's rand (which the deal uses).
struct Prng {
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

// Whether any two neighbouring bubbles share a colour: whether a move is left.
bool HasSameColourNeighbours();

// The screen pixel at (x, y) as a 5:6:5 value.
std::uint16_t ScreenPixel(int x, int y);
// The 5:6:5 value that the screen shows for an 8-bit colour.
std::uint16_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// A copy of all screen pixels, to compare two states of the screen.
std::vector<std::uint16_t> ScreenCopy();
// The screen value of a sheet pixel, as a blit converts it.
std::uint16_t SheetPixel(SDL_Surface* sheet, int x, int y);
// Whether a sheet pixel is the transparent pure green.
bool IsKey(SDL_Surface* sheet, int x, int y);
// Whether the screen shows the sheet's w x h piece at (sx, sy) drawn at (dx, dy): every pixel of
// the piece that is not transparent matches.
bool Shows(SDL_Surface* sheet, int sx, int sy, int dx, int dy, int w, int h);
