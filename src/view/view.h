// Presentation: the decoded sheets and sounds, the blit helper, the board, top bar, credit badge,
// score digits and the menu. Everything draws into `screen` and nothing here presents it, except
// PresentScreen, which the tick and the Start button call.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>

extern SDL_Surface* screen;  // the 320 x 240 x 16 video surface
extern SDL_Surface* image;   // tile sheet: cell backgrounds, cursor frame, selection tile, top bar
extern SDL_Surface* bubble;  // the five bubbles, 32 x 32 each
extern SDL_Surface* digit;   // score glyphs 0..9
extern SDL_Surface* Kelm;    // credit badge, decoded on its first draw
extern SDL_Surface* menu;    // menu sheet: normal panel left, highlighted panel right
extern Mix_Chunk* wave[3];   // sounds: [0] select, [1] pop, [2] cancel

extern std::uint8_t _dig_width, _dig_height;  // size of one digit glyph
extern std::uint32_t _dig_back;               // screen pixel value behind each digit, 0 = none

extern SDL_Rect _menu;           // panel position and size on screen
extern SDL_Rect _item;           // first item's offset inside the panel, item width and height
extern std::uint8_t menuMax;     // number of menu items
extern std::uint8_t _currMenu;   // highlighted item: 0 New game, 1 Option, 2 Quit game

// Decodes an embedded BMP from memory; null when it cannot be decoded.
SDL_Surface* LoadSheet(const std::uint8_t* data, std::uint32_t size);
// Makes pure green the sheet's only transparency; a fourth byte per pixel is never alpha.
void KeySheet(SDL_Surface* sheet);
// Decodes an embedded WAV from memory into the mixer's format; null when it cannot be decoded.
Mix_Chunk* LoadSound(const std::uint8_t* data, std::uint32_t size);

// Blits the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, clipped, honouring its key.
void PutSurface(SDL_Surface* src, SDL_Surface* dst, std::int16_t sx, std::int16_t sy,
                std::int16_t dx, std::int16_t dy, std::uint16_t w, std::uint16_t h);
// Fills a rectangle of dst with a 16-bit pixel value.
void FillRec(SDL_Surface* dst, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
             std::uint16_t colour);
// Packs 8-bit components into a 5:6:5 pixel value.
std::uint16_t _565(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Presents the whole screen.
void PresentScreen();

// Draws the bubble of the non-empty cell (c, r).
void PutBubble(std::uint16_t c, std::uint16_t r);
// Clears the score area of the top bar and redraws every cell; draws neither cursor nor score.
void DrawBubble();
// Draws the whole top bar.
void DrawTopBar();
// Draws the 50 x 10 credit badge at (x, y).
void PutKelm(std::int16_t x, std::int16_t y);

// Decodes the digit sheet and sets the glyph size; no digit background.
void SetDigit(std::uint8_t w, std::uint8_t h);
// A non-zero screen pixel value fills each digit cell before its glyph; 0 turns that off again.
void SetDigitBack(std::uint32_t colour);
// Draws value as exactly count decimal digits with leading zeros, right-aligned, at (x, y).
void PutDigit(std::uint32_t value, std::uint8_t count, std::int16_t x, std::int16_t y);

// Decodes the menu sheet and sets the panel geometry; does nothing while the menu is shown.
void InitMenu(const std::uint8_t* data, std::uint32_t size, std::int16_t x, std::int16_t y,
              std::uint8_t count, std::uint8_t itemY, std::uint8_t itemH);
// Draws the panel and, if highlight is non-zero, the highlighted item.
void ShowMenu(std::uint8_t highlight);
void MenuItemUP();    // highlight the item above, wrapping to the last
void MenuItemDOWN();  // highlight the item below, wrapping to the first
