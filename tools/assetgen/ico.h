// The ICO writer for the Windows executable's icon resource: several sizes of one drawing in
// one file, the small ones as 32-bit bitmaps with their AND mask, 256 px as a compressed PNG, as
// Windows itself stores them.
#ifndef ASSETGEN_ICO_H
#define ASSETGEN_ICO_H

#include <vector>

#include "bytes.h"
#include "png.h"

namespace assetgen {

// The images in the order given; each square, 1 to 256 px.
Bytes encodeIco(const std::vector<RgbaImage>& images);

}  // namespace assetgen

#endif
