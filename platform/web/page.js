// The page around the toy's canvas: what the web device asks of it (Module.page, called from
// web_page.cpp) and what the page does on its own.
//
// - The canvas is the picture's size; it is enlarged by the largest whole factor in device pixels
//   that fits the browser window (a shrink that keeps the shape when even 1 does not fit), with
//   image-rendering: pixelated, centred on black.
// - Keys: keydown/keyup, counted only while the page has the focus; every key is up again when
//   it loses the focus. The keys the toy may read do not scroll the page or reach the browser.
// - Alt+Enter switches the browser's full screen; Ctrl+S and the Save button download the picture
//   as an indexed PNG (the exact indices and colours), named as the desktop names it.
// - When the program ends, the canvas keeps the last picture and the page says so.
Module.page = (() => {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});

  // ---- the picture on the page ----

  function layout() {
    if (canvas.width === 0 || canvas.height === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.min(innerWidth * ratio / canvas.width, innerHeight * ratio / canvas.height);
    const factor = fit >= 1 ? Math.floor(fit) : fit;
    canvas.style.width = canvas.width * factor / ratio + 'px';
    canvas.style.height = canvas.height * factor / ratio + 'px';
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

  function releaseAll() {
    held.clear();
    down.fill(0);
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
    if (virtualKey < firstFunctionKey || virtualKey > firstFunctionKey + 11) event.preventDefault();
    if (!document.hasFocus() || held.has(event.code)) return;  // unfocused, or a repeat
    held.set(event.code, virtualKey);
    ++down[virtualKey];
  }

  function onKeyUp(event) {
    const virtualKey = held.get(event.code);
    if (virtualKey === undefined) return;
    held.delete(event.code);
    --down[virtualKey];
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

  let picture = null;  // where the device keeps the picture as last shown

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

  async function save() {
    if (picture === null) return;
    // No destructuring here: emscripten 3.1.6's JavaScript optimiser drops such a declaration.
    const width = picture.width, height = picture.height;
    // Copied now: the picture is the one on the screen at the moment of the key or click.
    const indices = HEAPU8.slice(picture.indices, picture.indices + width * height);
    const entries = HEAPU8.subarray(picture.palette, picture.palette + 4 * 256);
    const colours = new Uint8Array(3 * 256);
    for (let i = 0; i < 256; ++i) colours.set(entries.subarray(4 * i, 4 * i + 3), 3 * i);
    const name = UTF8ToString(Module._spray_picture_name());
    const link = document.createElement('a');
    link.href = URL.createObjectURL(await indexedPng(width, height, indices, colours));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  const saveButton = document.getElementById('save');
  saveButton.addEventListener('mousedown', (event) => event.preventDefault());  // keep the focus
  saveButton.addEventListener('click', save);

  // ---- the end ----

  function showEnd(text) {
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended').hidden = false;
  }
  document.getElementById('again').addEventListener('click', () => location.reload());
  Module.onAbort = (what) => showEnd('The toy stopped: ' + what);

  // ---- what the device calls ----

  // The device's RGBA picture as an ImageData over the program's memory: made once, and again
  // only when that memory grows (which moves it), so that a frame allocates nothing.
  let picturePixels = null;  // {rgba, width, height, image}
  function pictureImage() {
    const p = picturePixels;
    if (p.image === null || p.image.data.buffer !== HEAPU8.buffer)
      p.image = new ImageData(
          new Uint8ClampedArray(HEAPU8.buffer, p.rgba, 4 * p.width * p.height), p.width, p.height);
    return p.image;
  }

  const page = {
    framesShown: 0,      // frames of the program put on the canvas
    firstFrameMs: null,  // performance.now() when the first of them was put
    status: null,        // the program's result once it has ended

    width: () => Math.round(innerWidth * (window.devicePixelRatio || 1)),
    height: () => Math.round(innerHeight * (window.devicePixelRatio || 1)),

    takeScreen(width, height, rgba) {
      canvas.width = width;
      canvas.height = height;
      picturePixels = {rgba: rgba, width: width, height: height, image: null};
      layout();
    },

    // Only the box is put: putImageData's dirty rectangle.
    put(x, y, width, height, unlocked) {
      if (width > 0 && height > 0) context.putImageData(pictureImage(), 0, 0, x, y, width, height);
      if (!unlocked) return;
      if (++page.framesShown === 1) page.firstFrameMs = performance.now();
    },

    setPicture(indices, width, height, palette) { picture = {indices, width, height, palette}; },

    keyDown: (virtualKey) => (down[virtualKey] > 0 && document.hasFocus() ? 1 : 0),

    setPointerVisible(visible) { canvas.classList.toggle('no-pointer', !visible); },

    ended(status) {
      page.status = status;
      releaseAll();
      canvas.classList.remove('no-pointer');
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      showEnd(
          status === 0 ? 'The toy has ended.' : 'The toy could not start (status ' + status + ').');
    },
  };
  return page;
})();
