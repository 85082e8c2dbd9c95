// Linked into the browser build's test programs, which run under node: the environment the test
// runner gives them (SDL's dummy drivers, a test's own settings) becomes the program's.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.assign(ENV, process.env);
  // The stand-in audio context below plays the part of SDL's dummy audio driver, which needs a
  // thread of its own.
  if (ENV.SDL_AUDIODRIVER === undefined || ENV.SDL_AUDIODRIVER === 'dummy') {
    ENV.SDL_AUDIODRIVER = 'emscripten';
  }
});
// node 20 has no navigator, and SDL 2 will not start without the Gamepad API: under node there
// is no pad.
if (typeof navigator === 'undefined') {
  globalThis.navigator = {userAgent: 'node'};
}
if (!navigator.getGamepads) {
  navigator.getGamepads = function () { return []; };
}
// SDL 2 listens on the page for gamepads, focus and unloading, whichever video driver it uses:
// under node, a page that never fires any of them.
if (typeof window === 'undefined') {
  globalThis.window = globalThis;
  globalThis.addEventListener = globalThis.removeEventListener = function () {};
}
if (typeof document === 'undefined') {
  globalThis.document = {
    addEventListener: function () {},
    removeEventListener: function () {},
    querySelector: function () { return null; },
    getElementById: function () { return null; },
  };
}
// No sound device under node, and SDL's dummy audio driver needs a thread of its own: a stand-in
// for the page's audio context takes samples at the rate a device would, on the main thread, as
// the browser's does.
if (typeof AudioContext === 'undefined') {
  globalThis.AudioContext = class {
    constructor() {
      this.sampleRate = 44100;
      this.state = 'running';
      this.destination = {};
    }
    resume() { return Promise.resolve(); }
    suspend() { return Promise.resolve(); }
    close() { return Promise.resolve(); }
    createScriptProcessor(frames, inputs, channels) {
      const data = [];
      for (let c = 0; c < channels; c++) data.push(new Float32Array(frames));
      const buffer = {numberOfChannels: channels, getChannelData: (c) => data[c]};
      // Called at a device's pace while connected to the graph, as the browser's node is.
      let timer = null;
      const node = {
        onaudioprocess: null,
        connect: () => {
          if (timer !== null) return;
          timer = setInterval(() => {
            if (node.onaudioprocess) node.onaudioprocess({outputBuffer: buffer});
          }, (frames * 1000) / this.sampleRate);
          timer.unref();  // a program that has ended does not wait for its sound
        },
        disconnect: () => {
          clearInterval(timer);
          timer = null;
        },
      };
      return node;
    }
  };
}
