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
// - Open (or a picture dropped on the page) paints a picture spray saved again from its start
//   and goes on live (replay.js); Share puts the recording into the page's address (#replay=...),
//   which paints it again when opened, also in a tab that shows spray already. A picture or link
//   is read in a worker of its own (unpack.js) and its recording checked by the running program
//   before the painting on the screen ends: one that cannot be replayed is said so, and the toy
//   goes on.
// - Leaving the page (reloading, closing it) with paint made since the last save asks first.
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
    if (keys.down.some((count) => count > 0)) {
      spray.legend.used();
      if (page.status === null) painted(true);
    }
  };

  // Whether there is paint made by the user since the last save: leaving the page asks first.
  const askFirst = (event) => {
    event.preventDefault();
    event.returnValue = '';
  };
  function painted(yes) {
    if (yes === page.unsaved) return;
    page.unsaved = yes;
    if (yes)
      addEventListener('beforeunload', askFirst);
    else
      removeEventListener('beforeunload', askFirst);
  }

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
      if (button.disabled || (event.pointerType === 'mouse' && event.button !== 0)) return;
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

  // Colour and End only while the toy runs.
  const runningButtons = ['colour', 'end'].map((id) => document.getElementById(id));
  const running = (yes) => runningButtons.forEach((button) => {
    button.disabled = !yes;
  });

  function ended(status) {
    page.status = status;
    running(false);
    spray.legend.settle();
    keys.releaseAll();
    canvas.classList.remove('no-pointer');
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    if (refusal !== null)
      showEnd(refusal);
    else
      showEnd(
          status === 0 ? 'The toy has ended.' : 'The toy could not start (status ' + status + ').');
  }

  // ---- replays: Open, a dropped picture, Share, a shared link ----

  let replayName = null;  // what the replayed recording came from, for a refusal
  let refusal = null;     // why it cannot be replayed
  const sharedText = document.getElementById('shared');
  const mostLinkLength = 2000;  // what common chat programs take

  function say(text) {
    sharedText.textContent = text;
    sharedText.hidden = false;
    announce.textContent = text;
  }

  // The recording's text out of a picture file, read in a worker (its checksums and inflating
  // take long for a large file): resolves to {text} or {why}.
  let unpacker = null, unpacked = 0;
  const unpacking = new Map();  // serial -> resolve
  function unpack(file) {
    if (!unpacker) {
      unpacker = new Worker('unpack.js');
      unpacker.addEventListener('message', ({data}) => {
        unpacking.get(data.serial)?.(data);
        unpacking.delete(data.serial);
      });
      unpacker.addEventListener('error', (event) => {
        event.preventDefault();
        for (const [serial, done] of unpacking) done({why: 'it could not be read here', serial});
        unpacking.clear();
        unpacker = null;
      });
    }
    return new Promise((resolve) => {
      unpacking.set(++unpacked, resolve);
      unpacker.postMessage({file, serial: unpacked});
    });
  }

  // Why the running program would refuse the recording, "" when it would take it (or has stopped:
  // the new start says so then).
  let checkSerial = 0;
  const checking = new Map();  // serial -> resolve
  function check(recording) {
    if (!worker || stopped) return Promise.resolve('');
    return new Promise((resolve) => {
      checking.set(++checkSerial, resolve);
      worker.postMessage({check: true, recording, serial: checkSerial});
    });
  }
  function checksAnswered(why = '') {
    for (const done of checking.values()) done(why);
    checking.clear();
  }

  // Replays the recording `text` got (from `name`) in a new start, once the program has checked
  // it; else says why not, and the painting goes on. A later file or link overtakes this one.
  let opening = 0;
  async function open(name, got) {
    const serial = ++opening;
    const {text = null, why = ''} = await got;
    const refused = text === null ? why : await check(text);
    if (serial !== opening) return;
    if (refused) {
      say(name + ': ' + refused);
      return;
    }
    startAgain(text, name);
  }

  function openPicture(file) {
    if (file.size > spray.replay.mostFileBytes)
      say(file.name + ': it is too large for a picture of spray (at most 64 MiB)');
    else
      open(file.name, unpack(file));
  }

  const openFile = document.getElementById('open-file');
  document.getElementById('open').addEventListener('click', () => openFile.click());
  openFile.addEventListener('change', () => {
    if (openFile.files.length > 0) openPicture(openFile.files[0]);
    openFile.value = '';
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer?.files[0];
    if (file) openPicture(file);
  });

  document.getElementById('share').addEventListener('click', () => {
    if (worker) worker.postMessage({share: true});
  });
  async function shared(recording) {
    const address = await spray.replay.link(recording);
    if (address.length > mostLinkLength) {
      say('The painting is too long for a link (' + address.length +
          ' characters; chat programs take about ' + mostLinkLength +
          '): save the picture instead.');
      return;
    }
    history.replaceState(null, '', address);
    page.sharedLink = address;
    let copied = false;
    try {
      await navigator.clipboard.writeText(address);
      copied = true;
    } catch {
      // no clipboard here (not https), or the browser refused it
    }
    say('The link to this painting is the page\'s address now (' + address.length + ' characters)' +
        (copied ? ', and copied.' :
                  '. The browser did not let the page copy it: copy it from ' +
                 'the address bar.'));
  }

  // A shared link opened in this tab while it shows spray: its painting replaces this one.
  addEventListener('hashchange', () => {
    if (location.hash.startsWith('#replay=') && location.href !== page.sharedLink)
      open(
          'The link',
          spray.replay.fromLink(location.hash)
              .then((text) => ({text}), (error) => ({why: error.message})));
  });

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
      painted(false);
    } else if (m.shared) {
      shared(m.recording);
    } else if (m.refused) {
      refusal = replayName + ': ' + m.why;
    } else if (m.checked) {
      checking.get(m.serial)?.(m.why);
      checking.delete(m.serial);
    } else if (m.ended) {
      ended(m.status);
    } else if (m.stopped) {
      stopped = true;
      checksAnswered();
      showEnd('The toy stopped: ' + m.what);
    }
  }

  // The canvas's device pixels: the program draws that many.
  spray.layout.onCanvasSize = (width, height) => {
    if (worker) worker.postMessage({size: true, width, height});
  };

  // ---- starting ----

  // A page from a file may start no worker: it says how to serve it instead. `recording`: a key
  // recording's text to replay first, or null.
  function start(recording = null) {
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
    worker.addEventListener('error', (event) => {
      stopped = true;
      checksAnswered();
      showEnd('The toy stopped: ' + event.message);
    });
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
          hidden: document.hidden,
          recording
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
  // Both wait for the first frame, so as not to hold it up, and the manifest waits for the
  // service worker to keep the files, so that its icons come from there.
  function installable() {
    if (location.protocol === 'file:' || installable.done) return;
    installable.done = true;
    const manifest = () => {
      const link = document.createElement('link');
      link.rel = 'manifest';
      link.href = 'manifest.webmanifest';
      document.head.append(link);
    };
    if (!navigator.serviceWorker) {
      manifest();
      return;
    }
    // Without one that keeps them after a while (one that cannot be installed), as it is.
    const awhile = new Promise((done) => setTimeout(done, 10000));
    navigator.serviceWorker.register('sw.js')
        .then(() => Promise.race([navigator.serviceWorker.ready, awhile]))
        .then(manifest, manifest);
  }

  // A new program on a new canvas (the last one's drawing belongs to the ended worker), replaying
  // `recording` (named `name`) first when given.
  let stopped = false;  // the program's worker stopped with an error
  function startAgain(recording = null, name = null) {
    worker?.terminate();
    worker = null;
    stopped = false;
    ++opening;  // a file or link still being read or checked is left
    checksAnswered();
    running(true);
    painted(false);
    spray.legend.settle();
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
    replayName = name;
    refusal = null;
    sharedText.hidden = true;
    start(recording);
  }
  // The focus goes to the new picture, from the button that is gone now.
  document.getElementById('again').addEventListener('click', () => {
    startAgain();
    canvas.focus({preventScroll: true});
  });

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
    sharedLink: null,  // the last link Share made
    unsaved: false,    // paint made by the user since the last save (leaving asks first)
  };
  spray.layout.ready();
  // Opened by a shared link: its recording is replayed first.
  if (location.hash.startsWith('#replay=')) {
    replayName = 'The link';
    spray.replay.fromLink(location.hash).then((text) => start(text), (error) => {
      start();
      say(replayName + ': ' + error.message);
    });
  } else {
    start();
  }
  return page;
})();
