// assetgen: draws and synthesises every image and sound bubblegrid embeds.
//
// All art comes from geometry (stroke outlines for the lettering, analytic shapes for the
// rest), so the committed assets can be rebuilt and checked byte for byte. Nothing here reads
// the clock, a font or the library's random engines.
//
// In the sheets, transparency is the exact colour key (0, 255, 0). Edges are anti-aliased
// only against a dark colour belonging to the object itself, never against the key, so no
// greenish fringe can appear on screen. The desktop icons, which the game does not embed, are
// PNGs with a real alpha channel instead, and so is the ICO of the Windows executable's icon
// resource; the window icon it does embed is keyed like a sheet. The PortMaster port's cover is
// an opaque PNG composed from the sheets.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "bmp.h"
#include "bytes.h"
#include "cover.h"
#include "ico.h"
#include "icons.h"
#include "png.h"
#include "sheets.h"
#include "sounds.h"
#include "wav.h"

namespace {

using namespace assetgen;

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: assetgen OUTDIR\n"
               "Draws bubblegrid's images, sounds and icons and writes them into OUTDIR:\n"
               "  digit.bmp kelm.bmp image.bmp bubble.bmp menu.bmp icon.bmp\n"
               "  choice.wav pung.wav un.wav\n"
               "  icon-32.png icon-48.png icon-64.png icon-128.png icon-192.png icon-512.png icon.ico\n"
               "  cover.png\n"
               "The output depends on nothing but this program, so it can be compared\n"
               "byte for byte with the committed assets.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    usage(stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    usage(stderr);
    return 2;
  }
  const std::string dir = argv[1];
  struct Out {
    const char* name;
    std::size_t size;  // the game and its loaders rely on these exact lengths; 0: any
    std::function<Bytes()> make;
  };
  const Out outs[] = {
      {"digit.bmp", 5256, [] { return encodeBmp(drawDigits(), 32); }},
      {"kelm.bmp", 1576, [] { return encodeBmp(drawBadge(), 24); }},
      {"image.bmp", 13112, [] { return encodeBmp(drawTiles(), 24); }},
      {"bubble.bmp", 15416, [] { return encodeBmp(drawBubbles(), 24); }},
      {"menu.bmp", 60056, [] { return encodeBmp(drawMenu(), 24); }},
      {"icon.bmp", 0, [] { return encodeBmp(drawWindowIcon(), 24); }},
      {"choice.wav", 3968, [] { return encodeAdpcmWav(synthChoice(3 * 2036, 44100), 44100, 3, 3968); }},
      {"pung.wav", 6514, [] { return encodePcmWav(synthPung((6514 - 44) / 2, 16000), 16000, 16); }},
      {"un.wav", 1080, [] { return encodePcmWav(synthUn(1080 - 44, 22050), 22050, 8); }},
      {"icon-32.png", 0, [] { return encodePng(drawIcon(32)); }},
      {"icon-48.png", 0, [] { return encodePng(drawIcon(48)); }},
      {"icon-64.png", 0, [] { return encodePng(drawIcon(64)); }},
      {"icon-128.png", 0, [] { return encodePng(drawIcon(128)); }},
      // The browser build's installed app (its web app manifest).
      {"icon-192.png", 0, [] { return encodePng(drawIcon(192), Effort::kCheapest); }},
      {"icon-512.png", 0, [] { return encodePng(drawIcon(512), Effort::kCheapest); }},
      // The Windows executable's icon resource.
      {"icon.ico", 0, [] { return encodeIco({drawIcon(16), drawIcon(32), drawIcon(48), drawIcon(256)}); }},
      // PortMaster's cover for the port, which its reviewers want under 100 KB.
      {"cover.png", 0, [] { return encodePng(drawCover()); }},
  };
  for (const Out& o : outs) {
    const Bytes b = o.make();
    if (o.size != 0 && b.size() != o.size) {
      std::fprintf(stderr, "assetgen: %s came out %zu bytes, not %zu\n", o.name, b.size(), o.size);
      return 1;
    }
    if (!writeFile(dir + "/" + o.name, b)) return 1;
  }
  return 0;
}
