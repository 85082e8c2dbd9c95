// Board and rules: the game state, dealing a board, finding and selecting groups, popping,
// settling and the end-of-board rules. Touches no surface itself: where a rule redraws, it calls
// the view's drawing functions. Every operation here runs inside the tick, one at a time; the only
// exception is the first deal at start-up, before the tick is armed.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int kCells = 70;  // 10 columns x 7 rows, index column + 10 * row

extern std::uint8_t PAN[kCells];       // the board: 0 empty, 1..5 red, yellow, blue, green, purple
extern std::uint8_t checkPan[kCells];  // group labels; after a selection only the selected cells are non-zero
extern std::uint8_t _gu;               // bubbles on the board
extern std::uint8_t _jogak;            // labels handed out by the last labelling (total over colours after CheckOver)
extern std::uint8_t sum;               // size of the current selection
extern std::uint32_t score;
extern std::uint8_t _check;            // a selection was made since the last pop or fresh board
extern std::uint8_t _gameOver;         // the game is over
extern std::uint8_t GAME;              // a game is running; the tick plays only while it is 1
extern std::uint8_t isMenu;            // the menu is shown
extern std::atomic<std::uint8_t> done; // the event loop ends when set
extern std::int8_t mx, my;             // cursor column and row
extern std::int8_t ox, oy;             // cursor at the start of the current tick
extern std::atomic<std::int8_t> moveX, moveY;  // cursor step per tick, -1, 0 or +1
extern std::uint8_t boardXmax, boardYmax;      // board size used for the cursor wrap-around
extern std::uint8_t _timer;            // tick interval in ms
extern std::int8_t _VOLUME;            // mixer volume 0..127

// Deals a fresh board and draws bar, badge, board and score; non-zero newGame also resets the score.
void Start(std::uint8_t newGame);
// Labels the groups of the colour at (x, y); select mode keeps the group under (x, y) and redraws.
std::uint8_t Check(std::uint8_t x, std::uint8_t y, std::uint8_t select);
// Tick action for B on an unselected cell: select the group under the cursor, with its sound.
void SelectAction();
// Tick action for X: drop the selection (the tiles stay on screen until their cells are redrawn).
void CancelAction();
// Tick action for B on a selected cell: remove it, score, settle, then fresh board or game over.
void PopAction();
// Lets bubbles fall and closes empty columns towards the right, then redraws the board.
void Rebuild();
// Leaves in _jogak the labels over all colours present; equal to _gu when no move is left.
void CheckOver();
// Ends the game: the menu opens over the board with the score.
void GameOver();
