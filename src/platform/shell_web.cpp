// The browser's page around the game: a start-up failure shown on the page as well as on the
// console, and the page's full screen (the Fullscreen API) for its game element. The page
// (dist/web/index.html) provides both as functions on the module.
#include <emscripten.h>

#include "platform/shell.h"

bool WindowArea(int&, int&) {
  return false;
}

void ShowFailure(const char* line) {
  EM_ASM({
    if (Module.showFailure) {
      Module.showFailure(UTF8ToString($0));
    }
  }, line);
}

bool ShellFullScreen() {
  // The key press that asks for it was a gesture a moment ago, so the browser still allows it.
  return EM_ASM_INT({
    if (!Module.switchFullScreen) {
      return 0;
    }
    Module.switchFullScreen();
    return 1;
  }) != 0;
}
