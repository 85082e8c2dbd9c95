// The BMP writer for the game's sheets.
#ifndef ASSETGEN_BMP_H
#define ASSETGEN_BMP_H

#include "bytes.h"
#include "canvas.h"

namespace assetgen {

// Uncompressed bottom-up BMP of 24 or 32 bits per pixel, no palette, with two spare zero
// bytes after the pixels; keyed pixels become pure green (0, 255, 0).
Bytes encodeBmp(const Image& img, int bpp);

}  // namespace assetgen

#endif
