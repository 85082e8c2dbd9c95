// The cover PortMaster shows for the port; a file beside the game, not embedded in it.
#ifndef ASSETGEN_COVER_H
#define ASSETGEN_COVER_H

#include "png.h"

namespace assetgen {

// 640 x 480, opaque: a game in play as the game draws it at 2x, from the sheets themselves,
// with the name lettered across the board in the menu's hand.
RgbaImage drawCover();

}  // namespace assetgen

#endif
