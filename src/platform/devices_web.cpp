// The browser: the page hears of a pad through its gamepadconnected and gamepaddisconnected
// events (a pad shows itself to a page with a button press), and notes it for the loop's next
// pass. Under node, which runs the tests, there is no page and nothing to hear.
#include <emscripten.h>

#include "platform/devices.h"

bool WatchDevices() {
  EM_ASM({
    Module.padsChanged = 0;
    if (typeof window !== 'undefined' && window.addEventListener) {
      var note = function() { Module.padsChanged = 1; };
      window.addEventListener('gamepadconnected', note);
      window.addEventListener('gamepaddisconnected', note);
    }
  });
  return true;
}

bool DevicesChanged() {
  return EM_ASM_INT({
    var changed = Module.padsChanged;
    Module.padsChanged = 0;
    return changed ? 1 : 0;
  }) != 0;
}
