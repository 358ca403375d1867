// The page around the toy's canvas. The program runs in a dedicated worker (index.js) and draws
// into the canvas's OffscreenCanvas; this page keeps the canvas element and its place
// (layout.js), the keys (keys.js) and the steering by touch and mouse (steer.js), the controls,
// the browser's full screen, saving (save.js) and the end notice. The two talk by postMessage (the
// messages are listed in the worker's script, worker.js).
//
// - Alt+Enter switches the browser's full screen; Ctrl+S and the Save button download the picture.
// - The Colour and End buttons hold C and Escape while pressed (at least for one frame).
// - When the program ends, the canvas keeps the last picture and the page says so; Start again
//   starts a new program in place, on a new canvas (from the service worker's copies offline).
// - While the page is hidden the program pauses; opened from a file, the page says how to serve
//   it.
//
// spray.page is what the browser tests and benchmarks read of the running page.
'use strict';
window.spray ??= {};
spray.page = (() => {
  const keys = spray.keys;
  const virtualKeyC = 0x43, virtualKeyEscape = 0x1b;
  let canvas = document.getElementById('screen');
  let worker = null;

  // ---- keys, full screen, saving ----

  // The worker reads a copy of the keys down, numbered.
  keys.onChange = () => {
    if (worker) worker.postMessage({keys: true, down: keys.down.slice(), serial: keys.serial});
    if (keys.down.some((count) => count > 0)) spray.legend.used();
  };

  function toggleFullScreen() {
    const change = document.fullscreenElement ? document.exitFullscreen() :
                                                document.documentElement.requestFullscreen();
    change.catch(() => {});  // refused (no user gesture, or not allowed here): nothing changes
  }

  // Asks the worker for the picture on the screen; it answers with a picture message.
  function save() {
    if (worker) worker.postMessage({save: true});
  }

  keys.onShortcut = (what) =>
      ({save, fullScreen: toggleFullScreen, help: spray.legend.toggle})[what]();

  // ---- the controls ----

  // A button that holds a key while it is pressed by a finger or the mouse, and for one frame
  // when it is clicked from the keyboard (Enter or Space while it has the focus).
  function holdingButton(id, virtualKey) {
    const button = document.getElementById(id);
    const holder = (pointerId) => `button ${id} ${pointerId}`;
    button.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' && event.button !== 0) return;
      button.setPointerCapture(event.pointerId);
      keys.hold(holder(event.pointerId), virtualKey, true);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture'])
      button.addEventListener(end, (event) => keys.letGo(holder(event.pointerId)));
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return;  // a finger or the mouse: held while pressed
      keys.hold(holder('key'), virtualKey, true);
      keys.letGo(holder('key'));
    });
  }
  holdingButton('colour', virtualKeyC);
  holdingButton('end', virtualKeyEscape);
  document.getElementById('save').addEventListener('click', save);
  // The mouse leaves the focus where it was, so that the keys go on steering.
  for (const button of document.querySelectorAll('#controls button'))
    button.addEventListener('mousedown', (event) => event.preventDefault());

  // ---- the end ----

  const notice = document.getElementById('ended');
  const announce = document.getElementById('announce');

  function showEnd(text) {
    document.getElementById('ended-text').textContent = text;
    notice.hidden = false;
    announce.textContent = text;
  }

  function ended(status) {
    page.status = status;
    keys.releaseAll();
    canvas.classList.remove('no-pointer');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    showEnd(
        status === 0 ? 'The toy has ended.' : 'The toy could not start (status ' + status + ').');
  }

  // ---- the worker's messages ----

  function onMessage(m) {
    if (m.frame) {
      page.keysRead = m.keysRead;
      keys.framesRead(m.keysRead);
      spray.steer.frame(...m.changed);
      if (++page.framesShown === 1) {
        page.firstFrameMs = performance.now();
        installable();
      }
    } else if (m.drawing) {
      page.drawnSize = [m.width, m.height];
    } else if (m.screen) {
      spray.layout.setPicture(m.width, m.height);
    } else if (m.pointer) {
      canvas.classList.toggle('no-pointer', !m.visible);
    } else if (m.picture) {
      spray.save.download(m);
    } else if (m.ended) {
      ended(m.status);
    } else if (m.stopped) {
      showEnd('The toy stopped: ' + m.what);
    }
  }

  // The canvas's device pixels: the program draws that many.
  spray.layout.onCanvasSize = (width, height) => {
    if (worker) worker.postMessage({size: true, width, height});
  };

  // ---- starting ----

  // A page from a file may start no worker: it says how to serve it instead.
  function start() {
    if (location.protocol === 'file:') {
      document.getElementById('serve').hidden = false;
      return;
    }
    const offscreen = canvas.transferControlToOffscreen();
    // The first start takes the worker start.js has started, when it has run by now.
    worker = spray.firstWorker || new Worker('index.js');
    const earlyError = spray.firstWorker && spray.firstWorkerError;
    spray.firstWorker = null;
    worker.addEventListener('message', (event) => onMessage(event.data));
    worker.addEventListener('error', (event) => showEnd('The toy stopped: ' + event.message));
    if (earlyError) showEnd('The toy stopped: ' + earlyError);
    const ratio = window.devicePixelRatio || 1;
    worker.postMessage(
        {
          start: true,
          canvas: offscreen,
          width: Math.round(innerWidth * ratio),
          height: Math.round(innerHeight * ratio),
          canvasWidth: spray.layout.canvasSize()[0],
          canvasHeight: spray.layout.canvasSize()[1],
          hidden: document.hidden
        },
        [offscreen]);
  }

  // While the page is hidden the program draws nothing: it stays in its pause until the page is
  // shown again, and goes on where it was.
  document.addEventListener('visibilitychange', () => {
    if (worker) worker.postMessage({hidden: true, value: document.hidden});
  });

  // Installable (the manifest) and kept by the service worker for working offline, where the
  // browser allows them: not from a file (where even reading the manifest fails), and only over
  // https or on this machine.
  // Both wait for the first frame, so as not to hold it up.
  function installable() {
    if (location.protocol === 'file:' || installable.done) return;
    installable.done = true;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    navigator.serviceWorker?.register('sw.js').catch(() => {});
  }

  // A new program on a new canvas (the last one's drawing belongs to the ended worker).
  function startAgain() {
    worker.terminate();
    worker = null;
    keys.releaseAll();
    spray.steer.reset();
    const fresh = canvas.cloneNode(false);
    canvas.replaceWith(fresh);
    canvas = fresh;
    spray.layout.adopt(canvas);
    notice.hidden = true;
    announce.textContent = '';
    Object.assign(
        page, {framesShown: 0, firstFrameMs: null, status: null, keysRead: 0, drawnSize: [0, 0]});
    start();
  }
  document.getElementById('again').addEventListener('click', startAgain);

  const page = {
    framesShown: 0,      // frames of the program the worker has put on the canvas
    firstFrameMs: null,  // performance.now() when the first of them was reported
    status: null,        // the program's result once it has ended
    keysRead: 0,         // the key state (keysSent) the last frame put was drawn with
    get canvasSize() { return spray.layout.canvasSize(); },  // the canvas's device pixels
    drawnSize: [0, 0],                       // the pixels the program draws the canvas with
    get keysSent() { return keys.serial; },  // the key states sent to the worker, numbered from 1
    pictureSize: spray.layout.pictureSize,
    keyDown: keys.keyDown,
  };
  start();
  return page;
})();
