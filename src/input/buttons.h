// Input: one flag per console button, held while the button is down, and the mapping of held
// direction buttons onto the cursor steps moveX and moveY. Flags are levels, not queued presses.
// The main thread writes them; the tick reads them and clears some after acting.
#pragma once
#include <SDL.h>

#include "platform/shared_byte.h"

typedef SharedByte<Uint8> ButtonFlag;

extern ButtonFlag isUPkey;         // 0 up
extern ButtonFlag isUPLEFTkey;     // 1 up-left
extern ButtonFlag isLEFTkey;       // 2 left
extern ButtonFlag isDOWNLEFTkey;   // 3 down-left
extern ButtonFlag isDOWNkey;       // 4 down
extern ButtonFlag isDOWNRIGHTkey;  // 5 down-right
extern ButtonFlag isRIGHTkey;      // 6 right
extern ButtonFlag isUPRIGHTkey;    // 7 up-right
extern ButtonFlag isStartKey;      // 8 Start: opens and closes the menu
extern ButtonFlag isSelectKey;     // 9 Select: menu choice
extern ButtonFlag isLkey;          // 10 L
extern ButtonFlag isRkey;          // 11 R
extern ButtonFlag isAkey;          // 12 A
extern ButtonFlag isBkey;          // 13 B: select and pop, menu choice
extern ButtonFlag isXkey;          // 14 X: cancel
extern ButtonFlag isYkey;          // 15 Y
extern ButtonFlag isVolUPkey;      // 16 volume up
extern ButtonFlag isVolDOWNkey;    // 17 volume down
extern ButtonFlag isENTERkey;      // 18 Enter

extern Sint8 _wayIs;  // direction mode: 0 four-way, 1 eight-way, 2 none

// Opens joystick 0 and sets the direction mode.
void InitStick(Uint8 mode);
// Sets the flag of the event's button, then runs the direction mapper.
void KeyDown(SDL_Event event);
// Clears the flag of the event's button and its steps, then re-applies any direction still held.
void KeyUp(SDL_Event event);
void KeyDown4();   // four-way mapper: left beats right, down beats up, diagonals ignored
void KeyDown8();   // eight-way mapper: right beats left, down beats up, diagonals override
void KeyDown16();  // no direction mapping
// Clears the ten action-button flags; directions and Enter keep theirs.
void AllKeyClear();
// Busy-waits for one button press and release, then clears the action flags.
void WaitKey();

// The console button a key stands for in this build's layout, or -1 for a key the game ignores.
Sint16 KeyButton(SDLKey key);
// The same in a given layout (a KeyLayout of platform/platform.h).
Sint16 KeyButtonIn(Uint8 layout, SDLKey key);

// A desktop pad, in the layout Linux gives common pads. Direction bits: bit n is held direction
// button n (0 up, 2 left, 4 down, 6 right), as the console's stick would press it.
// The console button of a pad button in this build's pad layout, or -1 for one the layout leaves
// out (in the Linux layout 8 and up).
Sint16 PadButton(Uint8 button);
// The same in a given layout (a PadLayout of platform/platform.h).
Sint16 PadButtonIn(Uint8 layout, Uint8 button);
// The direction bits a hat value holds; a diagonal holds two, centred none.
Uint8 HatDirections(Uint8 value);
// The direction bits an axis holds past half deflection: 0 left/right, 1 up/down, others none.
Uint8 AxisDirections(Uint8 axis, Sint16 value);
