// The game's icons for desktops and the console's menu; they are files beside the game, not
// embedded in it.
#ifndef ASSETGEN_ICONS_H
#define ASSETGEN_ICONS_H

#include "png.h"

namespace assetgen {

// The size x size icon: a small pile of the game's bubbles on a transparent ground.
RgbaImage drawIcon(int size);

}  // namespace assetgen

#endif
