// The page around the toy's canvas, and the toy's side of it in a Web Worker. This one script
// (index.js) runs twice: on the page, where it keeps the canvas element, the keys, the full
// screen, the layout, saving and the end notice; and in a dedicated worker started from it, where
// the program runs and draws into the canvas's OffscreenCanvas. The two talk by postMessage. The
// device calls Module.page (web_page.cpp) in the worker.
//
// - The canvas is the picture's size; it is enlarged by the largest whole factor in device pixels
//   that fits the browser window (a shrink that keeps the shape when even 1 does not fit), with
//   image-rendering: pixelated, centred on black.
// - Keys: keydown/keyup, counted only while the page has the focus; every key is up again when
//   it loses the focus. The keys the toy may read do not scroll the page or reach the browser.
// - Alt+Enter switches the browser's full screen; Ctrl+S and the Save button download the picture
//   as an indexed PNG (the exact indices and colours the worker sends), named as the desktop
//   names it.
// - When the program ends, the canvas keeps the last picture and the page says so.
//
// Messages, page to worker: {start, canvas, width, height} once, {keys, down, serial} on every
// change of the keys down, {save}. Worker to page: {screen, width, height}, {frame, keysRead},
// {pointer, visible}, {picture, name, width, height, indices, colours}, {ended, status},
// {stopped, what}.
Module.page = typeof document === 'undefined' ?
    (() => {
      // ---- in the worker: what the device calls ----
      let canvas = null, context = null;
      let down = new Uint8Array(256);  // the keys down on the page (counted while it had the focus)
      let keysSerial = 0;              // which of the page's key states that is
      let picture = null;              // where the device keeps the picture as last shown

      // The program starts once the page has sent the canvas.
      let waiting = false;
      Module.preRun = [() => {
        if (canvas !== null) return;
        waiting = true;
        addRunDependency('page');
      }];
      addEventListener('message', (event) => {
        const m = event.data;
        if (m.start) {
          canvas = m.canvas;
          context = canvas.getContext('2d', {alpha: false});
          page.pageWidth = m.width;
          page.pageHeight = m.height;
          if (waiting) removeRunDependency('page');
        } else if (m.keys) {
          down = m.down;
          keysSerial = m.serial;
        } else if (m.save) {
          sendPicture();
        }
      });
      Module.onAbort = (what) => postMessage({stopped: true, what: String(what)});

      function sendPicture() {
        if (picture === null) return;
        // No destructuring here: emscripten 3.1.6's JavaScript optimiser drops such a declaration.
        const width = picture.width, height = picture.height;
        // Copied now: the picture as shown when the page's request arrives.
        const indices = HEAPU8.slice(picture.indices, picture.indices + width * height);
        const entries = HEAPU8.subarray(picture.palette, picture.palette + 4 * 256);
        const colours = new Uint8Array(3 * 256);
        for (let i = 0; i < 256; ++i) colours.set(entries.subarray(4 * i, 4 * i + 3), 3 * i);
        const name = UTF8ToString(Module._spray_picture_name());
        postMessage(
            {picture: true, name, width, height, indices, colours},
            [indices.buffer, colours.buffer]);
      }

      // The device's RGBA picture as an ImageData over the program's memory: made once, and again
      // only when that memory grows (which moves it), so that a frame allocates nothing.
      let picturePixels = null;  // {rgba, width, height, image}
      function pictureImage() {
        const p = picturePixels;
        if (p.image === null || p.image.data.buffer !== HEAPU8.buffer)
          p.image = new ImageData(
              new Uint8ClampedArray(HEAPU8.buffer, p.rgba, 4 * p.width * p.height), p.width,
              p.height);
        return p.image;
      }

      const page = {
        pageWidth: 0,
        pageHeight: 0,
        width: () => page.pageWidth,
        height: () => page.pageHeight,

        takeScreen(width, height, rgba) {
          canvas.width = width;
          canvas.height = height;
          picturePixels = {rgba: rgba, width: width, height: height, image: null};
          postMessage({screen: true, width, height});
        },

        // Only the box is put: putImageData's dirty rectangle.
        put(x, y, width, height, unlocked) {
          if (width > 0 && height > 0)
            context.putImageData(pictureImage(), 0, 0, x, y, width, height);
          if (unlocked) postMessage({frame: true, keysRead: keysSerial});
        },

        setPicture(
            indices, width, height, palette) { picture = {indices, width, height, palette}; },

        keyDown: (virtualKey) => (down[virtualKey] > 0 ? 1 : 0),

        setPointerVisible(visible) { postMessage({pointer: true, visible: !!visible}); },

        ended(status) { postMessage({ended: true, status}); },
      };
      return page;
    })() :
    (() => {
      // ---- on the page ----
      const canvas = document.getElementById('screen');
      const offscreen = canvas.transferControlToOffscreen();
      const worker = new Worker(document.currentScript.src);
      // The page's copy of the script does not run the program: it never asks for the WebAssembly.
      Module.instantiateWasm = () => ({});

      let pictureWidth = 0, pictureHeight = 0;

      // ---- the picture on the page ----

      function layout() {
        if (pictureWidth === 0 || pictureHeight === 0) return;
        const ratio = window.devicePixelRatio || 1;
        const fit =
            Math.min(innerWidth * ratio / pictureWidth, innerHeight * ratio / pictureHeight);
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

      // ---- keys ----

      // Virtual-key codes by the key's place (KeyboardEvent.code); letters follow the layout.
      const places = {
        Escape: 0x1b,
        Space: 0x20,
        Enter: 0x0d,
        NumpadEnter: 0x0d,
        AltLeft: 0x12,
        AltRight: 0x12,
        ArrowLeft: 0x25,
        ArrowUp: 0x26,
        ArrowRight: 0x27,
        ArrowDown: 0x28
      };
      const firstFunctionKey = 0x70;
      const virtualKeyS = 0x53;  // Ctrl+S saves: the key that types S in the keyboard's layout

      function virtualKeyOf(event) {
        if (/^[a-z]$/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
        const code = event.code;
        if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);  // a layout without Latin letters
        if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
        if (/^F([1-9]|1[0-2])$/.test(code)) return firstFunctionKey + Number(code.slice(1)) - 1;
        return places[code] || 0;
      }

      const held = new Map();            // the place of every key down -> its virtual-key code
      const down = new Uint8Array(256);  // how many keys down have each virtual-key code

      // The worker reads a copy of the keys down; `page.keysSent` numbers the copies.
      function sendKeys() {
        worker.postMessage({keys: true, down: down.slice(), serial: ++page.keysSent});
      }

      function releaseAll() {
        if (held.size === 0) return;
        held.clear();
        down.fill(0);
        sendKeys();
      }

      function onKeyDown(event) {
        if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
          event.preventDefault();
          if (!event.repeat) toggleFullScreen();
          return;
        }
        if ((event.ctrlKey || event.metaKey) && virtualKeyOf(event) === virtualKeyS) {
          event.preventDefault();
          if (!event.repeat) save();
          return;
        }
        if (event.ctrlKey || event.metaKey) return;  // the browser's own shortcuts
        const virtualKey = virtualKeyOf(event);
        if (virtualKey === 0) return;
        if (virtualKey < firstFunctionKey || virtualKey > firstFunctionKey + 11)
          event.preventDefault();
        if (!document.hasFocus() || held.has(event.code)) return;  // unfocused, or a repeat
        held.set(event.code, virtualKey);
        ++down[virtualKey];
        sendKeys();
      }

      function onKeyUp(event) {
        const virtualKey = held.get(event.code);
        if (virtualKey === undefined) return;
        held.delete(event.code);
        --down[virtualKey];
        sendKeys();
        if (virtualKey < firstFunctionKey) event.preventDefault();
      }

      addEventListener('keydown', onKeyDown);
      addEventListener('keyup', onKeyUp);
      addEventListener('blur', releaseAll);
      document.addEventListener('visibilitychange', () => {
        if (document.hidden) releaseAll();
      });

      function toggleFullScreen() {
        const change = document.fullscreenElement ? document.exitFullscreen() :
                                                    document.documentElement.requestFullscreen();
        change.catch(() => {});  // refused (no user gesture, or not allowed here): nothing changes
      }

      // ---- saving ----

      const crcTable = new Uint32Array(256).map((_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c;
      });

      function crc32(bytes) {
        let c = 0xffffffff;
        for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
      }

      function chunk(type, data) {
        const out = new Uint8Array(12 + data.length);
        const view = new DataView(out.buffer);
        view.setUint32(0, data.length);
        out.set(Array.from(type, (ch) => ch.charCodeAt(0)), 4);
        out.set(data, 8);
        view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
        return out;
      }

      // An 8-bit indexed PNG of width x height indices (row by row) and 256 colours (r, g, b each).
      async function indexedPng(width, height, indices, colours) {
        const header = new Uint8Array(13);
        const view = new DataView(header.buffer);
        view.setUint32(0, width);
        view.setUint32(4, height);
        header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette, deflate, no filters, not interlaced
        const rows = new Uint8Array((width + 1) * height);  // each row: filter 0, then its indices
        for (let y = 0; y < height; ++y)
          rows.set(indices.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
        const zlib = new Blob([rows]).stream().pipeThrough(new CompressionStream('deflate'));
        const data = new Uint8Array(await new Response(zlib).arrayBuffer());
        const signature = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]);
        return new Blob(
            [
              signature, chunk('IHDR', header), chunk('PLTE', colours), chunk('IDAT', data),
              chunk('IEND', new Uint8Array(0))
            ],
            {type: 'image/png'});
      }

      // Asks the worker for the picture on the screen; it answers with a picture message.
      function save() { worker.postMessage({save: true}); }

      async function download(m) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(await indexedPng(m.width, m.height, m.indices, m.colours));
        link.download = m.name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }

      const saveButton = document.getElementById('save');
      saveButton.addEventListener(
          'mousedown', (event) => event.preventDefault());  // keep the focus
      saveButton.addEventListener('click', save);

      // ---- the end ----

      function showEnd(text) {
        document.getElementById('ended-text').textContent = text;
        document.getElementById('ended').hidden = false;
      }
      document.getElementById('again').addEventListener('click', () => location.reload());

      function ended(status) {
        page.status = status;
        releaseAll();
        canvas.classList.remove('no-pointer');
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        showEnd(
            status === 0 ? 'The toy has ended.' :
                           'The toy could not start (status ' + status + ').');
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
          download(m);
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
        keyDown: (virtualKey) => (down[virtualKey] > 0 && document.hasFocus() ? 1 : 0),
      };
      return page;
    })();
