// The game state: named variables that live for the whole run; nothing is allocated per game.
#include "board/board.h"

std::uint8_t PAN[kCells];
std::uint8_t checkPan[kCells];
std::uint8_t _gu = 0;
std::uint8_t _jogak = 0;
std::uint8_t sum = 0;
std::uint32_t score = 0;
std::uint8_t _check = 0;
std::uint8_t _gameOver = 0;
std::uint8_t GAME = 1;
std::uint8_t isMenu = 0;
std::atomic<std::uint8_t> done{0};
std::int8_t mx = 5, my = 3;
std::int8_t ox = 5, oy = 3;
std::atomic<std::int8_t> moveX{0}, moveY{0};
std::uint8_t boardXmax = 10, boardYmax = 7;
std::uint8_t _timer = 120;
std::int8_t _VOLUME = 127;
