// The desktop keyboard standing in for the console's stick and buttons.
#include "input/buttons.h"

Sint16 KeyButton(SDLKey key) {
  switch (key) {
    case SDLK_UP: case SDLK_KP8: return 0;
    case SDLK_KP7: return 1;
    case SDLK_LEFT: case SDLK_KP4: return 2;
    case SDLK_KP1: return 3;
    case SDLK_DOWN: case SDLK_KP2: return 4;
    case SDLK_KP3: return 5;
    case SDLK_RIGHT: case SDLK_KP6: return 6;
    case SDLK_KP9: return 7;
    case SDLK_RETURN: case SDLK_ESCAPE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_q: return 10;
    case SDLK_e: return 11;
    case SDLK_a: return 12;
    case SDLK_z: case SDLK_SPACE: return 13;
    case SDLK_x: case SDLK_BACKSPACE: return 14;
    case SDLK_s: return 15;
    case SDLK_KP_PLUS: case SDLK_EQUALS: return 16;
    case SDLK_KP_MINUS: case SDLK_MINUS: return 17;
    case SDLK_KP5: return 18;
    default: return -1;
  }
}
