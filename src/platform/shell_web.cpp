// The browser's page around the game: a start-up failure shown on the page as well as on the
// console, the page's full screen (the Fullscreen API) for its game element, and the event loop,
// which the page runs. The page (ports/web/index.html) provides the first two as functions on the
// module.
//
// The page's one thread must go back to the browser between passes: the tick's timer, the input
// and the sound all run on it. A pass runs after each input event the page receives (once SDL
// has queued it), and on every animation frame while a pad must be polled; with nothing to
// handle, nothing runs but the tick.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/shell.h"

namespace {

bool (*loopPass)() = 0;
bool (*loopPolls)() = 0;
bool passPending = false;
bool framesRunning = false;

EM_BOOL OnFrame(double, void*);

void RunPass(void*) {
  passPending = false;
  if (loopPass == 0) {
    return;
  }
  if (!loopPass()) {
    loopPass = 0;
    EM_ASM({ Module.stopInput(); });  // Play again makes a module of its own
    emscripten_force_exit(0);  // as main's return would: the exit handler, then the page's onExit
    return;
  }
  if (!framesRunning && loopPolls()) {
    framesRunning = true;
    emscripten_request_animation_frame_loop(OnFrame, 0);
  }
}

void AskForPass() {
  // A timeout of its own: the event that asked is handled by SDL first, and the pass runs where
  // the runtime catches the program's exit.
  if (!passPending && loopPass != 0) {
    passPending = true;
    emscripten_set_timeout(RunPass, 0, 0);
  }
}

EM_BOOL OnFrame(double, void*) {
  if (loopPass == 0 || !loopPolls()) {
    framesRunning = false;
    return EM_FALSE;
  }
  AskForPass();
  return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void BubblegridInput() {
  AskForPass();
}

// Every input event, seen on the way down to SDL's own listeners, asks for a pass, which then
// finds it queued. SDL listens on the canvas, the document and the window; all of those events
// reach the window or the document first.
EM_JS(void, ListenForInput, (), {
  var input = function () { _BubblegridInput(); };
  var windowTypes = ["keydown", "keyup", "mousedown", "mouseup", "mousemove", "wheel",
    "touchstart", "touchmove", "touchend", "touchcancel", "focus", "blur", "resize",
    "gamepadconnected", "gamepaddisconnected"];
  var documentTypes = ["visibilitychange", "fullscreenchange", "webkitfullscreenchange"];
  var listen = function (on) {
    var how = on ? "addEventListener" : "removeEventListener";
    windowTypes.forEach(function (type) { window[how](type, input, true); });
    documentTypes.forEach(function (type) { document[how](type, input, true); });
  };
  listen(true);
  Module.stopInput = function () { listen(false); };
})

bool WindowArea(int&, int&) {
  return false;
}

bool ScreenSize(int&, int&) {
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

bool HandLoopToShell(bool (*pass)(), bool (*polls)()) {
  loopPass = pass;
  loopPolls = polls;
  ListenForInput();
  AskForPass();  // whatever came before the loop started
  emscripten_exit_with_live_runtime();
  return true;
}
