// Keys standing in for the console's stick and buttons: one table per layout.
#include "input/buttons.h"
#include "platform/platform.h"

namespace {

struct KeyBinding {
  SDLKey key;
  Uint8 button;
};

// A desktop keyboard: arrows and keypad for the stick, letters and a few keys for the buttons.
const KeyBinding kDesktop[] = {
    {SDLK_UP, 0},        {SDLK_KP8, 0},       {SDLK_KP7, 1},      {SDLK_LEFT, 2},
    {SDLK_KP4, 2},       {SDLK_KP1, 3},       {SDLK_DOWN, 4},     {SDLK_KP2, 4},
    {SDLK_KP3, 5},       {SDLK_RIGHT, 6},     {SDLK_KP6, 6},      {SDLK_KP9, 7},
    {SDLK_RETURN, 8},    {SDLK_ESCAPE, 8},    {SDLK_TAB, 9},      {SDLK_q, 10},
    {SDLK_e, 11},        {SDLK_a, 12},        {SDLK_z, 13},       {SDLK_SPACE, 13},
    {SDLK_x, 14},        {SDLK_BACKSPACE, 14}, {SDLK_s, 15},      {SDLK_KP_PLUS, 16},
    {SDLK_EQUALS, 16},   {SDLK_KP_MINUS, 17}, {SDLK_MINUS, 17},   {SDLK_KP5, 18},
};

// OpenDingux and RetroFW hand the device's buttons to programs as these keys; each stands for
// the console button of the same name. Volume and power belong to the system.
const KeyBinding kFirmware[] = {
    {SDLK_UP, 0},         // D-pad
    {SDLK_LEFT, 2},       //
    {SDLK_DOWN, 4},       //
    {SDLK_RIGHT, 6},      //
    {SDLK_RETURN, 8},     // Start
    {SDLK_ESCAPE, 9},     // Select
    {SDLK_TAB, 10},       // L
    {SDLK_BACKSPACE, 11}, // R
    {SDLK_LCTRL, 12},     // A
    {SDLK_LALT, 13},      // B
    {SDLK_SPACE, 14},     // X
    {SDLK_LSHIFT, 15},    // Y
};

template <int N>
Sint16 Find(const KeyBinding (&table)[N], SDLKey key) {
  for (int i = 0; i < N; ++i) {
    if (table[i].key == key) {
      return table[i].button;
    }
  }
  return -1;
}

}  // namespace

Sint16 KeyButtonIn(Uint8 layout, SDLKey key) {
  return layout == kFirmwareKeys ? Find(kFirmware, key) : Find(kDesktop, key);
}

Sint16 KeyButton(SDLKey key) {
  return KeyButtonIn(kPlatform.keyLayout, key);
}
