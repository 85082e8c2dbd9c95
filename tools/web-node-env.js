// Linked into the browser build's test programs, which run under node: the environment the test
// runner gives them (SDL's dummy drivers, a test's own settings) becomes the program's.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.assign(ENV, process.env);
});
