// The game's icons for desktops and the console's menu; they are files beside the game, not
// embedded in it.
#ifndef ASSETGEN_ICONS_H
#define ASSETGEN_ICONS_H

#include "canvas.h"
#include "png.h"

namespace assetgen {

// The size x size icon: a small pile of the game's bubbles on a transparent ground.
RgbaImage drawIcon(int size);
// The 32 x 32 icon as a sheet for the game's window: the same pile, keyed where it is less than
// half covered.
Image drawWindowIcon();

}  // namespace assetgen

#endif
