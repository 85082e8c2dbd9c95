// The game state: named variables that live for the whole run; nothing is allocated per game.
#include "board/board.h"

Uint8 PAN[kCells];
Uint8 checkPan[kCells];
Uint8 _gu = 0;
Uint8 _jogak = 0;
Uint8 sum = 0;
Uint32 score = 0;
Uint8 _check = 0;
Uint8 _gameOver = 0;
Uint8 GAME = 1;
Uint8 isMenu = 0;
SharedByte<Uint8> done = {0};
Sint8 mx = 5, my = 3;
Sint8 ox = 5, oy = 3;
SharedByte<Sint8> moveX = {0}, moveY = {0};
Uint8 boardXmax = 10, boardYmax = 7;
Uint8 _timer = 120;
Sint8 _VOLUME = 127;
