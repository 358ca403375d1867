// The page around the toy's canvas. The program runs in a dedicated worker (index.js) and draws
// into the canvas's OffscreenCanvas; this page keeps the canvas element, the keys (keys.js), the
// layout, the browser's full screen, saving (save.js) and the end notice. The two talk by
// postMessage (the messages are listed in the worker's script, worker.js).
//
// - The canvas is the picture's size; it is enlarged by the largest whole factor in device pixels
//   that fits the browser window (a shrink that keeps the shape when even 1 does not fit), with
//   image-rendering: pixelated, centred on black.
// - Alt+Enter switches the browser's full screen; Ctrl+S and the Save button download the picture.
// - When the program ends, the canvas keeps the last picture and the page says so.
//
// spray.page is what the browser tests and benchmarks read of the running page.
'use strict';
window.spray ??= {};
spray.page = (() => {
  const canvas = document.getElementById('screen');
  const offscreen = canvas.transferControlToOffscreen();
  const worker = new Worker('index.js');
  const keys = spray.keys;

  let pictureWidth = 0, pictureHeight = 0;

  // ---- the picture on the page ----

  function layout() {
    if (pictureWidth === 0 || pictureHeight === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(innerWidth * ratio / pictureWidth, innerHeight * ratio / pictureHeight);
    const factor = fit >= 1 ? Math.floor(fit) : fit;
    canvas.style.width = pictureWidth * factor / ratio + 'px';
    canvas.style.height = pictureHeight * factor / ratio + 'px';
  }
  addEventListener('resize', layout);
  // A change of the device pixel ratio (another monitor, zoom) that is no resize of the window.
  (function watchRatio() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', () => {
          layout();
          watchRatio();
        }, {once: true});
  })();

  // ---- keys, full screen, saving ----

  // The worker reads a copy of the keys down; `page.keysSent` numbers the copies.
  keys.onChange = () => {
    worker.postMessage({keys: true, down: keys.down.slice(), serial: ++page.keysSent});
  };

  function toggleFullScreen() {
    const change = document.fullscreenElement ? document.exitFullscreen() :
                                                document.documentElement.requestFullscreen();
    change.catch(() => {});  // refused (no user gesture, or not allowed here): nothing changes
  }

  // Asks the worker for the picture on the screen; it answers with a picture message.
  function save() { worker.postMessage({save: true}); }

  keys.onShortcut = (what) => (what === 'save' ? save() : toggleFullScreen());

  const saveButton = document.getElementById('save');
  saveButton.addEventListener('mousedown', (event) => event.preventDefault());  // keep the focus
  saveButton.addEventListener('click', save);

  // ---- the end ----

  function showEnd(text) {
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended').hidden = false;
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  function ended(status) {
    page.status = status;
    keys.releaseAll();
    canvas.classList.remove('no-pointer');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    showEnd(
        status === 0 ? 'The toy has ended.' : 'The toy could not start (status ' + status + ').');
  }

  // ---- the worker's messages ----

  worker.addEventListener('message', (event) => {
    const m = event.data;
    if (m.frame) {
      page.keysRead = m.keysRead;
      if (++page.framesShown === 1) page.firstFrameMs = performance.now();
    } else if (m.screen) {
      pictureWidth = m.width;
      pictureHeight = m.height;
      layout();
    } else if (m.pointer) {
      canvas.classList.toggle('no-pointer', !m.visible);
    } else if (m.picture) {
      spray.save.download(m);
    } else if (m.ended) {
      ended(m.status);
    } else if (m.stopped) {
      showEnd('The toy stopped: ' + m.what);
    }
  });
  worker.addEventListener('error', (event) => showEnd('The toy stopped: ' + event.message));

  const ratio = window.devicePixelRatio || 1;
  worker.postMessage(
      {
        start: true,
        canvas: offscreen,
        width: Math.round(innerWidth * ratio),
        height: Math.round(innerHeight * ratio)
      },
      [offscreen]);

  const page = {
    framesShown: 0,      // frames of the program the worker has put on the canvas
    firstFrameMs: null,  // performance.now() when the first of them was reported
    status: null,        // the program's result once it has ended
    keysSent: 0,         // the key states sent to the worker, numbered from 1
    keysRead: 0,         // the one the last frame put was drawn with
    pictureSize: () => [pictureWidth, pictureHeight],
    keyDown: keys.keyDown,
  };
  return page;
})();
