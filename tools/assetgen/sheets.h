// The five sheets the game embeds, each drawn by its own file.
#ifndef ASSETGEN_SHEETS_H
#define ASSETGEN_SHEETS_H

#include "canvas.h"

namespace assetgen {

Image drawDigits();   // digit.bmp: the score glyphs 0..9, 10 x 13 each
Image drawBadge();    // kelm.bmp: the 50 x 10 credit badge
Image drawTiles();    // image.bmp: cell backgrounds, cursor, selection tile, top bar
Image drawBubbles();  // bubble.bmp: the five balls in 32 x 32 cells
Image drawMenu();     // menu.bmp: the menu panel, normal and highlighted

}  // namespace assetgen

#endif
