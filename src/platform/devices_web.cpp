// The browser: the page hears of a pad through its gamepadconnected and gamepaddisconnected
// events (a pad shows itself to a page with a button press) and counts them; the loop's pass
// asks whether the count moved. The listener is put on the window once, so each new game that
// Play again starts shares it. Under node, which runs the tests, there is no page to hear.
#include <emscripten.h>

#include "platform/devices.h"

bool WatchDevices() {
  EM_ASM({
    if (typeof window === 'undefined' || !window.addEventListener) {
      return;
    }
    if (window.bubblegridPadChanges === undefined) {
      window.bubblegridPadChanges = 0;
      var note = function() { window.bubblegridPadChanges++; };
      window.addEventListener('gamepadconnected', note);
      window.addEventListener('gamepaddisconnected', note);
    }
    if (Module.padChangesSeen === undefined) {
      Module.padChangesSeen = window.bubblegridPadChanges;
    }
  });
  return true;
}

bool DevicesChanged() {
  return EM_ASM_INT({
    if (typeof window === 'undefined' || window.bubblegridPadChanges === undefined ||
        window.bubblegridPadChanges === Module.padChangesSeen) {
      return 0;
    }
    Module.padChangesSeen = window.bubblegridPadChanges;
    return 1;
  }) != 0;
}
