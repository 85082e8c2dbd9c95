// Presentation: the decoded sheets and sounds, the blit helper, the board, top bar, credit badge,
// score digits and the menu. Everything draws into `screen` and nothing here presents it, except
// PresentScreen, which the tick and the Start button call.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

extern SDL_Surface* screen;  // the 320 x 240 x 16 video surface
extern SDL_Surface* image;   // tile sheet: cell backgrounds, cursor frame, selection tile, top bar
extern SDL_Surface* bubble;  // the five bubbles, 32 x 32 each
extern SDL_Surface* digit;   // score glyphs 0..9
extern SDL_Surface* Kelm;    // credit badge, decoded on its first draw
extern SDL_Surface* menu;    // menu sheet: normal panel left, highlighted panel right
extern Mix_Chunk* wave[3];   // sounds: [0] select, [1] pop, [2] cancel

extern Uint8 _dig_width, _dig_height;  // size of one digit glyph
extern Uint32 _dig_back;               // screen pixel value behind each digit, 0 = none

extern SDL_Rect _menu;   // panel position and size on screen
extern SDL_Rect _item;   // first item's offset inside the panel, item width and height
extern Uint8 menuMax;    // number of menu items
extern Uint8 _currMenu;  // highlighted item: 0 New game, 1 Option, 2 Quit game

// Decodes an embedded BMP from memory, without an alpha channel: a fourth byte per pixel is
// padding. Null, with SDL's error set, when it cannot be decoded or its copy cannot be made.
SDL_Surface* LoadSheet(const Uint8* data, Uint32 size);
// Makes pure green the sheet's only transparency.
void KeySheet(SDL_Surface* sheet);
// Decodes an embedded WAV from memory into the mixer's format; null when it cannot be decoded.
Mix_Chunk* LoadSound(const Uint8* data, Uint32 size);

// Blits the w x h rectangle at (sx, sy) of src to (dx, dy) of dst, clipped, honouring its key.
void PutSurface(SDL_Surface* src, SDL_Surface* dst, Sint16 sx, Sint16 sy,
                Sint16 dx, Sint16 dy, Uint16 w, Uint16 h);
// Fills a rectangle of dst with a 16-bit pixel value.
void FillRec(SDL_Surface* dst, Sint16 x, Sint16 y, Uint16 w, Uint16 h,
             Uint16 colour);
// Packs 8-bit components into a 5:6:5 pixel value.
Uint16 _565(Uint8 r, Uint8 g, Uint8 b);
// Presents the whole screen; while SkipSamePresents is on, not when it shows the picture that
// was presented last.
void PresentScreen();
// Leaves out presents of an unchanged picture, or makes every one; off until start-up says.
void SkipSamePresents(bool on);
// The window has lost its picture (uncovered, switched to or from full screen): the next
// present goes out, same picture or not. From the main thread, or under the tick's lock.
void ForgetPresent();
// How many presents went out to SDL; read under the tick's lock.
Uint32 PresentsMade();

// Plays a sound once on the first free channel, waking the mixer's thread or the device if it rests.
void PlaySound(Mix_Chunk* chunk);
// Whether the sound may rest while no sound plays; off until start-up says. It rests as the
// device can: where it can be stopped and started again at once (the page's), it is stopped;
// elsewhere the mixer's thread rests in its own callback. Turned off, from a thread other than
// the tick's while the tick is stopped, before anything else takes the device's lock:
// Mix_FreeChunk, closing the device.
void SleepWhenSilent(bool on);
// Lets the sound rest, if it may and no sound plays any more: the mixer's thread from its next
// period on, or a stoppable device from the second run of the tick in a row with nothing playing.
// Sounds start only on the thread that calls this, so none starts between the look and the rest.
void QuietSound();
// A press that may play a sound in the next run of the tick: a stopped device starts now, so
// that the sound comes as soon as from a running one (a stopped node first plays out the
// buffers it holds). A resting mixer's thread is left to the sound itself.
void WakeSound();
// Whether the mixer's thread is resting now, or the device is stopped.
bool SoundResting();

// Draws the bubble of the non-empty cell (c, r).
void PutBubble(Uint16 c, Uint16 r);
// Clears the score area of the top bar and redraws every cell; draws neither cursor nor score.
void DrawBubble();
// Draws the whole top bar.
void DrawTopBar();
// Draws the 50 x 10 credit badge at (x, y).
void PutKelm(Sint16 x, Sint16 y);

// Decodes the digit sheet and sets the glyph size; no digit background.
void SetDigit(Uint8 w, Uint8 h);
// A non-zero screen pixel value fills each digit cell before its glyph; 0 turns that off again.
void SetDigitBack(Uint32 colour);
// Draws value as exactly count decimal digits with leading zeros, right-aligned, at (x, y).
void PutDigit(Uint32 value, Uint8 count, Sint16 x, Sint16 y);

// Decodes the menu sheet and sets the panel geometry; does nothing while the menu is shown.
void InitMenu(const Uint8* data, Uint32 size, Sint16 x, Sint16 y,
              Uint8 count, Uint8 itemY, Uint8 itemH);
// Draws the panel and, if highlight is non-zero, the highlighted item.
void ShowMenu(Uint8 highlight);
void MenuItemUP();    // highlight the item above, wrapping to the last
void MenuItemDOWN();  // highlight the item below, wrapping to the first
