// Board and rules: the game state, dealing a board, finding and selecting groups, popping,
// settling and the end-of-board rules. Touches no surface itself: where a rule redraws, it calls
// the view's drawing functions. Every operation here runs inside the tick, one at a time; the only
// exception is the first deal at start-up, before the tick is armed.
#pragma once
#include <SDL_stdinc.h>

#include "platform/shared_byte.h"

const int kCells = 70;  // 10 columns x 7 rows, index column + 10 * row

extern Uint8 PAN[kCells];       // the board: 0 empty, 1..5 red, yellow, blue, green, purple
extern Uint8 checkPan[kCells];  // group labels; after a selection only the selected cells are non-zero
extern Uint8 _gu;               // bubbles on the board
extern Uint8 _jogak;            // labels handed out by the last labelling (total over colours after CheckOver)
extern Uint8 sum;               // size of the current selection
extern Uint32 score;
extern Uint8 _check;            // a selection was made since the last pop or fresh board
extern Uint8 _gameOver;         // the game is over
extern Uint8 GAME;              // a game is running; the tick plays only while it is 1
extern Uint8 isMenu;            // the menu is shown
extern SharedByte<Uint8> done;          // the event loop ends when set
extern Sint8 mx, my;                    // cursor column and row
extern Sint8 ox, oy;                    // cursor at the start of the current tick
extern SharedByte<Sint8> moveX, moveY;  // cursor step per tick, -1, 0 or +1
extern Uint8 boardXmax, boardYmax;      // board size used for the cursor wrap-around
extern Uint8 _timer;                    // tick interval in ms
extern Sint8 _VOLUME;                   // mixer volume 0..127

// Deals a fresh board and draws bar, badge, board and score; non-zero newGame also resets the score.
void Start(Uint8 newGame);
// Labels the groups of the colour at (x, y); select mode keeps the group under (x, y) and redraws.
Uint8 Check(Uint8 x, Uint8 y, Uint8 select);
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
