// Where the picture and the controls go on the page. The picture takes the largest size of its
// shape that fits the window beside or below a strip of controls (whichever gives the larger
// picture), in device pixels, as the desktop's --fit does; the controls take the room from it to
// the window's edge, never over it. Everything is placed on whole device pixels, from the window's
// size in device pixels (ResizeObserver's devicePixelContentBoxSize, which also follows a change of
// the pixel ratio). The canvas's own device-pixel box, as the browser shows it, is handed on
// (onCanvasSize): the program draws exactly that many pixels, so that none is merged or doubled on
// the screen.
'use strict';
window.spray ??= {};
spray.layout = (() => {
  const root = document.documentElement;
  let canvas = document.getElementById('screen');
  const controls = document.getElementById('controls');
  const controlsThickness = 64;  // CSS pixels: a row or column of 48-pixel buttons, with room

  let pictureWidth = 640, pictureHeight = 480;  // until the program says
  let windowWidth = 0, windowHeight = 0;        // device pixels

  // The largest size of the picture's shape within width x height.
  function keepShape(width, height) {
    if (width <= 0 || height <= 0) return {width: 0, height: 0};
    if (width * pictureHeight <= height * pictureWidth)
      return {width, height: Math.floor(width * pictureHeight / pictureWidth)};
    return {width: Math.floor(height * pictureWidth / pictureHeight), height};
  }

  // The most device pixels, at most `device`, that are a whole number of CSS pixels too. A box
  // of such pixels lies on device pixels in every browser, also where the layout keeps to whole
  // CSS pixels and the page is then scaled (Chromium's emulation of another ratio, macOS): it may
  // cost a few device pixels of the picture, at most `ratio` times the ratio's denominator.
  function onGrid(device, ratio) {
    const whole = (css) => Math.abs(css * ratio - Math.round(css * ratio)) < 1e-6;
    for (let css = Math.floor(device / ratio + 1e-6), tries = 0; css > 0 && tries < 16;
         --css, ++tries)
      if (whole(css)) return Math.round(css * ratio);
    return Math.floor(device);
  }

  // Places an element at x, y of width x height device pixels (on the grid above).
  function place(element, x, y, width, height, ratio) {
    element.style.left = x / ratio + 'px';
    element.style.top = y / ratio + 'px';
    element.style.width = width / ratio + 'px';
    element.style.height = height / ratio + 'px';
  }

  function layOut() {
    if (windowWidth === 0 || windowHeight === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const thickness = Math.round(controlsThickness * ratio);
    const beside = keepShape(windowWidth - thickness, windowHeight);
    const below = keepShape(windowWidth, windowHeight - thickness);
    const besides = beside.width >= below.width;
    const fit = {
      width: onGrid((besides ? beside : below).width, ratio),
      height: onGrid((besides ? beside : below).height, ratio)
    };
    // The picture is centred, or as near to it as leaves the controls their strip; the controls
    // take all the room from the picture to the window's edge.
    const centred = (room, size) =>
        onGrid(Math.max(0, Math.min((room - size) / 2, room - size - thickness)), ratio);
    if (besides) {
      const left = centred(windowWidth, fit.width);
      const top = onGrid((windowHeight - fit.height) / 2, ratio);
      place(canvas, left, top, fit.width, fit.height, ratio);
      place(controls, left + fit.width, 0, windowWidth - left - fit.width, windowHeight, ratio);
    } else {
      const left = onGrid((windowWidth - fit.width) / 2, ratio);
      const top = centred(windowHeight, fit.height);
      place(canvas, left, top, fit.width, fit.height, ratio);
      place(controls, 0, top + fit.height, windowWidth, windowHeight - top - fit.height, ratio);
    }
    controls.classList.toggle('beside', besides);
    // The legend goes with the controls where they have room for it, else over the picture.
    controls.classList.remove('cramped');
    controls.classList.toggle(
        'cramped',
        controls.scrollHeight > controls.clientHeight ||
            controls.scrollWidth > controls.clientWidth);
  }

  // The device-pixel size of an observed box. From its CSS size where the browser gives none, or
  // gives one that disagrees with the pixel ratio (Chromium's emulation of another ratio, in its
  // developer tools and in tests, leaves the box at the CSS size).
  function deviceSize(entry) {
    const ratio = window.devicePixelRatio || 1;
    const css = entry.contentRect;
    const byRatio = [Math.round(css.width * ratio), Math.round(css.height * ratio)];
    const box = entry.devicePixelContentBoxSize?.[0];
    if (box && Math.abs(box.inlineSize - byRatio[0]) <= 1 &&
        Math.abs(box.blockSize - byRatio[1]) <= 1)
      return [box.inlineSize, box.blockSize];
    return byRatio;
  }

  // Calls onSize with the element's device-pixel size whenever it changes, also on a change of
  // the pixel ratio alone (which the emulation above does not report as a resize).
  const observed = new Map();  // element -> [onSize, its last ResizeObserver entry]
  function observe(element, onSize) {
    const observer = new ResizeObserver((entries) => {
      observed.set(element, [onSize, entries[0]]);
      onSize(...deviceSize(entries[0]));
    });
    try {
      observer.observe(element, {box: 'device-pixel-content-box'});
    } catch {
      observer.observe(element);
    }
    return {
      disconnect() {
        observer.disconnect();
        observed.delete(element);
      }
    };
  }
  (function watchRatio() {
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', () => {
          for (const [onSize, entry] of [...observed.values()]) onSize(...deviceSize(entry));
          watchRatio();
        }, {once: true});
  })();

  const layout = {
    onCanvasSize: () => {},        // (width, height) in device pixels, whenever it changes
    canvasSize: () => canvasSize,  // the last size handed on; [0, 0] before the first

    setPicture(width, height) {
      pictureWidth = width;
      pictureHeight = height;
      layOut();
    },

    // The picture's pixel under a point of the page (CSS pixels), as fractions of pixels.
    pictureAt(clientX, clientY) {
      const r = canvas.getBoundingClientRect();
      return [
        (clientX - r.left) / r.width * pictureWidth, (clientY - r.top) / r.height * pictureHeight
      ];
    },
    pictureSize: () => [pictureWidth, pictureHeight],
    // The least room the controls take beside or below the picture, in device pixels.
    controlsThickness: () => Math.round(controlsThickness * (window.devicePixelRatio || 1)),
    // The steps of onGrid, in device pixels: the picture may be this much short of the largest.
    gridStep() {
      const ratio = window.devicePixelRatio || 1;
      for (let css = 1; css <= 16; ++css)
        if (Math.abs(css * ratio - Math.round(css * ratio)) < 1e-6) return Math.round(css * ratio);
      return 1;
    },

    // The page shows another canvas element in the place of the last one (a new start).
    adopt(element) {
      canvasObserver.disconnect();
      canvas = element;
      layOut();
      canvasObserver = observe(canvas, canvasSized);
    },
  };

  observe(root, (width, height) => {
    windowWidth = width;
    windowHeight = height;
    layOut();
  });
  // Kept: the first size may come before the page's script has asked for it.
  let canvasSize = [0, 0];
  const canvasSized = (width, height) => {
    canvasSize = [width, height];
    layout.onCanvasSize(width, height);
  };
  let canvasObserver = observe(canvas, canvasSized);
  return layout;
})();
