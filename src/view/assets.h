// The game's images and sounds, embedded as complete BMP and WAV files.
// Each array may be padded past its file; its _size constant is the exact file length.
#pragma once
#include <cstdint>

extern const std::uint8_t iDigit[];   // score digits 0..9, 100 x 13, 32 bpp
extern const std::uint32_t iDigit_size;
extern const std::uint8_t iKelm[];    // credit badge, 50 x 10, 24 bpp
extern const std::uint32_t iKelm_size;
extern const std::uint8_t iImage[];   // tile sheet: cell backgrounds, cursor, selection, top bar
extern const std::uint32_t iImage_size;
extern const std::uint8_t iBubble[];  // the five bubbles, 160 x 32, 24 bpp
extern const std::uint32_t iBubble_size;
extern const std::uint8_t iMenu[];    // menu panel, normal and highlighted halves, 200 x 100
extern const std::uint32_t iMenu_size;
extern const std::uint8_t sChoice[];  // select sound, MS ADPCM
extern const std::uint32_t sChoice_size;
extern const std::uint8_t sPung[];    // pop sound, 16-bit PCM
extern const std::uint32_t sPung_size;
extern const std::uint8_t sUn[];      // cancel sound, 8-bit PCM
extern const std::uint32_t sUn_size;
