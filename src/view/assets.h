// The game's images and sounds, embedded as complete BMP and WAV files.
// Each array may be padded past its file; its _size constant is the exact file length.
#pragma once
#include <SDL_stdinc.h>

extern const Uint8 iDigit[];   // score digits 0..9, 100 x 13, 32 bpp
extern const Uint32 iDigit_size;
extern const Uint8 iKelm[];    // credit badge, 50 x 10, 24 bpp
extern const Uint32 iKelm_size;
extern const Uint8 iImage[];   // tile sheet: cell backgrounds, cursor, selection, top bar
extern const Uint32 iImage_size;
extern const Uint8 iBubble[];  // the five bubbles, 160 x 32, 24 bpp
extern const Uint32 iBubble_size;
extern const Uint8 iMenu[];    // menu panel, normal and highlighted halves, 200 x 100
extern const Uint32 iMenu_size;
extern const Uint8 iIcon[];    // window icon, 32 x 32, 24 bpp, keyed like the sheets
extern const Uint32 iIcon_size;
extern const Uint8 sChoice[];  // select sound, MS ADPCM
extern const Uint32 sChoice_size;
extern const Uint8 sPung[];    // pop sound, 16-bit PCM
extern const Uint32 sPung_size;
extern const Uint8 sUn[];      // cancel sound, 8-bit PCM
extern const Uint32 sUn_size;
