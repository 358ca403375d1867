// The toy's side of the page: the dedicated worker that runs the program (index.js is this
// worker's script; the page's own scripts are in page/). This part of it comes before the
// program's code: it is Module.page, what the device calls (web_page.cpp), and it draws into the
// canvas's OffscreenCanvas that the page sends.
//
// Messages, page to worker: {start, canvas, width, height, canvasWidth, canvasHeight, hidden,
// recording} once (recording: a key recording's text to replay first, or null), {keys, down,
// serial} on every change of the keys down, {size, width, height} when the canvas's device pixels
// change, {save}, {share}, {hidden, value} when the page is hidden or shown, {check, recording,
// serial}: a recording the page is about to open, checked by the program. Worker to page:
// {screen, width, height}, {frame, keysRead, changed: [x0, y0, x1, y1] of the picture}, {pointer,
// visible}, {picture, name, width, height, indices, colours, recording}, {shared, recording},
// {refused, why} (the recording to replay is no recording), {checked, serial, why} (why the one
// to open cannot be replayed; "" when it can), {ended, status}, {stopped, what}. A save, share or
// check asked for while the program runs is served between two of its frames (serveSave), so
// that the key recording ends with the frame the picture shows.
Module.page = (() => {
  let canvas = null, context = null;
  let down = new Uint8Array(256);  // the keys down on the page (counted while it had the focus)
  let keysSerial = 0;              // which of the page's key states that is
  let picture = null;              // where the device keeps the picture as last shown
  let saveWanted = false;          // a save waits for the end of the frame that runs
  let shareWanted = false;         // and so does a share
  let checks = [];                 // and the checks asked for: [{recording, serial}]
  let ended = false;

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
      page.pageHidden = m.hidden;
      page.canvasWidth = m.canvasWidth;
      page.canvasHeight = m.canvasHeight;
      page.recordingText = m.recording ?? null;
      if (waiting) removeRunDependency('page');
    } else if (m.keys) {
      down = m.down;
      keysSerial = m.serial;
    } else if (m.save) {
      if (ended)
        sendPicture();
      else
        saveWanted = true;
    } else if (m.share) {
      if (ended)
        sendRecording();
      else
        shareWanted = true;
    } else if (m.check) {
      checks.push({recording: m.recording, serial: m.serial});
      if (ended) serveChecks();
    } else if (m.hidden) {
      page.pageHidden = m.value;
    } else if (m.size) {
      if (m.width === page.canvasWidth && m.height === page.canvasHeight) return;
      page.canvasWidth = m.width;
      page.canvasHeight = m.height;
      if (picturePixels !== null) Module._spray_redraw();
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
    const recording = UTF8ToString(Module._spray_recording_text());
    postMessage(
        {picture: true, name, width, height, indices, colours, recording},
        [indices.buffer, colours.buffer]);
  }

  function serveChecks() {
    for (const asked of checks.splice(0)) {  // no destructuring here either (sendPicture)
      const serial = asked.serial;
      page.textToCheck = asked.recording;
      page.checked = (why) => postMessage({checked: true, serial, why});
      Module._spray_check_recording();
      page.textToCheck = null;
    }
  }

  function sendRecording() {
    postMessage({shared: true, recording: UTF8ToString(Module._spray_recording_text())});
  }

  // The canvas's RGBA pixels as an ImageData over the program's memory: made once for each size,
  // and again only when that memory grows (which moves it), so that a frame allocates nothing.
  let picturePixels = null;  // {rgba, width, height, image}
  function pictureImage() {
    const p = picturePixels;
    if (p.image === null || p.image.data.buffer !== HEAPU8.buffer)
      p.image = new ImageData(
          new Uint8ClampedArray(HEAPU8.buffer, p.rgba, 4 * p.width * p.height), p.width, p.height);
    return p.image;
  }

  const page = {
    pageWidth: 0,
    pageHeight: 0,
    width: () => page.pageWidth,
    height: () => page.pageHeight,
    canvasWidth: 0,  // the canvas's device pixels on the page; 0 until it is laid out
    canvasHeight: 0,

    takeScreen(width, height) { postMessage({screen: true, width, height}); },

    canvas(width, height, rgba) {
      canvas.width = width;
      canvas.height = height;
      picturePixels = {rgba, width, height, image: null};
      postMessage({drawing: true, width, height});
    },

    // Only the rectangle is put: putImageData's dirty rectangle.
    put(x, y, width, height) {
      if (width > 0 && height > 0) context.putImageData(pictureImage(), 0, 0, x, y, width, height);
    },

    // The page hears of a frame of the program once it has been put, with the picture's box
    // that changed since the last one.
    frame(x0, y0, x1, y1) {
      postMessage({frame: true, keysRead: keysSerial, changed: [x0, y0, x1, y1]});
    },

    setPicture(indices, width, height, palette) { picture = {indices, width, height, palette}; },

    keyDown: (virtualKey) => (down[virtualKey] > 0 ? 1 : 0),

    pageHidden: false,
    hidden: () => (page.pageHidden ? 1 : 0),

    setPointerVisible(visible) { postMessage({pointer: true, visible: !!visible}); },

    serveSave() {
      if (saveWanted) sendPicture();
      if (shareWanted) sendRecording();
      saveWanted = shareWanted = false;
      serveChecks();
    },

    // The recording to replay, read by the program's start (web_start.cpp).
    recordingText: null,
    refused(why) { postMessage({refused: true, why}); },
    // A recording to open, checked by spray_check_recording, which answers by checked(why).
    textToCheck: null,
    checked: () => {},

    ended(status) {
      ended = true;
      page.serveSave();
      postMessage({ended: true, status});
    },
  };
  return page;
})();
