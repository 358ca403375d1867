// Starts the program's worker as soon as the page begins to load, so that its script and its
// WebAssembly load and compile while the page's own scripts load; page.js hands it the canvas
// (the worker waits for that before the program starts). An error meanwhile is kept for page.js.
'use strict';
window.spray ??= {};
if (location.protocol !== 'file:') {
  spray.firstWorker = new Worker('index.js');
  spray.firstWorker.addEventListener('error', (event) => {
    spray.firstWorkerError ??= event.message || 'its script did not load';
  });
}
