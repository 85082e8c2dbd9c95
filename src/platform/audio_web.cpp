// The browser: SDL 2 mixes on the page's main thread, in a processing node's callback that the
// running audio graph calls every 256 frames (about 170 times a second), silent or not. Taken
// off the graph, the node is called no more; connected again, it is called within its next
// period. Suspending the context would stop it too, but a resume is granted later, by a promise,
// and a browser may grant it only inside a gesture (an iPhone does), which the tick's run is not;
// and the page resumes the context itself after the browser suspended it.
//
// The page's one thread may never wait in the mixer's callback, so here the sound always rests
// this way. Without Web Audio, or where the context was refused, there is no node: the sound
// never played, there is nothing to stop, and nothing here changes that.
#include <emscripten.h>

#include "platform/audio.h"

namespace {

EM_JS(void, PageSoundNode, (int stop), {
  var sdl = Module['SDL2'];
  var node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
  if (!node || !sdl.audioContext) {
    return;
  }
  if (stop) {
    node.disconnect();
  } else {
    node.connect(sdl.audioContext.destination);
  }
})

}  // namespace

bool SoundDeviceStops() {
  return true;
}

void StopSoundDevice(bool stop) {
  PageSoundNode(stop ? 1 : 0);
}
