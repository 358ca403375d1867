// Where the picture and the controls go on the page. The picture takes the largest size of its
// shape that fits the window beside or below a strip of controls (whichever gives the larger
// picture), in device pixels, as the desktop's --fit does; the strip is as thick as the controls
// need in their state (the browser measures them: the buttons wrapped, the legend, a message,
// the end notice), and the two are centred together, the controls never over the picture. The
// page is laid out once its scripts have run, before the controls are first shown (ready), and
// again whenever the window or the controls' state changes. Everything is placed on whole device
// pixels, from the window's size in device pixels (ResizeObserver's devicePixelContentBoxSize,
// which also follows a change of the pixel ratio). The canvas's own device-pixel box, as the
// browser shows it, is handed on (onCanvasSize): the program draws exactly that many pixels, so
// that none is merged or doubled on the screen.
'use strict';
window.spray ??= {};
spray.layout = (() => {
  const root = document.documentElement;
  let canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const controls = document.getElementById('controls');
  const legend = document.getElementById('legend');
  const legendLeaves = 2 / 3;  // the legend takes room from the picture down to this much of it
  let thickness = 0;           // device pixels: the controls' strip as last laid out
  let strips = {beside: null, below: null};  // and what it would be beside and below
  let ready = false;                         // laid out once every script of the page has run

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
  // An offset of fewer device pixels than the step is 0 (Firefox blended the canvas's top row
  // at 0.8 CSS pixels down, one device pixel at a ratio of 1.25).
  function onGrid(device, ratio) {
    const whole = (css) => Math.abs(css * ratio - Math.round(css * ratio)) < 1e-6;
    for (let css = Math.floor(device / ratio + 1e-6), tries = 0; css >= 0 && tries < 16;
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

  // How much room the controls take in their state (the buttons, and the legend, a message or
  // the end notice where shown), measured by the browser: `below` the height they need across
  // the whole window; `beside` the least width at which they fit the window's height (their texts
  // keep a readable width, page.css). Null where they do not fit that way. CSS pixels.
  function measure(width, height) {
    const style = getComputedStyle(controls);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    // Each part within the controls' padding, and nothing in it wider than itself.
    const need = (across) => {
      controls.style.width = across + 'px';
      controls.style.height = 'auto';
      const fits = [...controls.children].every(
          (part) => part.offsetWidth <= across - padding + 0.5 &&
              part.scrollWidth <= part.clientWidth + 0.5);
      return fits ? controls.scrollHeight : Infinity;
    };
    const below = need(width);
    let beside = null;
    if (need(Math.floor(width)) <= height) {
      let [low, high] = [0, Math.floor(width)];  // need(low) > height >= need(high)
      while (high - low > 1) {
        const middle = (low + high) >> 1;
        if (need(middle) <= height)
          high = middle;
        else
          low = middle;
      }
      beside = high;
    }
    return {below: below < height ? Math.ceil(below) : null, beside};
  }

  // The largest picture beside or below the controls, in device pixels, with the strip each takes.
  function plan(width, height, ratio) {
    const room = measure(width / ratio, height / ratio);
    const thick = (css) => (css === null ? null : Math.ceil(css * ratio));
    const strip = {beside: thick(room.beside), below: thick(room.below)};
    const beside = strip.beside === null ? null : keepShape(width - strip.beside, height);
    const below = strip.below === null ? null : keepShape(width, height - strip.below);
    if (beside === null && below === null) return null;
    const besides = below === null || (beside !== null && beside.width >= below.width);
    return {
      besides,
      strip: besides ? strip.beside : strip.below,
      fit: besides ? beside : below,
      strips: strip
    };
  }

  // Lays the page out for the controls' state now. The legend, when wanted, takes room beside or
  // below the picture while the picture keeps most of its size there; else it goes over the
  // picture when asked for, and not at all on a first visit (legend.js).
  function layOut() {
    if (!ready || windowWidth === 0 || windowHeight === 0) return;
    const ratio = window.devicePixelRatio || 1;
    // A first visit's legend, gone once the toy is used, keeps its room until the window's size
    // changes, so that the picture stays where it is under the hand that steers.
    const size = windowWidth + ' ' + windowHeight;
    if (size !== laidOutSize) unkeep();
    laidOutSize = size;
    const wanted = ['first', 'asked', 'kept'].some((state) => legend.classList.contains(state));
    stage.classList.remove('legend-over');
    stage.classList.toggle('legend-in', wanted);
    let chosen = plan(windowWidth, windowHeight, ratio);
    if (wanted) {
      stage.classList.remove('legend-in');
      const bare = plan(windowWidth, windowHeight, ratio);
      const keeps =
          chosen !== null && bare !== null && chosen.fit.width >= bare.fit.width * legendLeaves;
      if (!keeps) chosen = bare;
      stage.classList.toggle('legend-in', keeps);
      stage.classList.toggle('legend-over', !keeps && legend.classList.contains('asked'));
      if (!keeps) unkeep();
    }
    // Too small for the controls either way: they take half the window beside the picture, and
    // scroll (the buttons first).
    chosen ??= {
      besides: true,
      strip: Math.ceil(windowWidth / 2),
      fit: keepShape(windowWidth - Math.ceil(windowWidth / 2), windowHeight)
    };
    const {besides, strip} = chosen;
    const fit = {width: onGrid(chosen.fit.width, ratio), height: onGrid(chosen.fit.height, ratio)};
    // The picture and the controls' strip beside or below it are centred together: the controls
    // from the picture's edge, as far from the window's as the picture is from the other.
    const margin = (room, size) => onGrid(Math.max(0, (room - size - strip) / 2), ratio);
    let picture;
    if (besides) {
      const left = margin(windowWidth, fit.width);
      const top = onGrid((windowHeight - fit.height) / 2, ratio);
      picture = [left, top];
      place(controls, left + fit.width, 0, windowWidth - 2 * left - fit.width, windowHeight, ratio);
    } else {
      const left = onGrid((windowWidth - fit.width) / 2, ratio);
      const top = margin(windowHeight, fit.height);
      picture = [left, top];
      place(controls, 0, top + fit.height, windowWidth, windowHeight - 2 * top - fit.height, ratio);
    }
    strips = chosen.strips ?? {beside: strip, below: null};
    place(canvas, ...picture, fit.width, fit.height, ratio);
    // Over the picture: in its middle, within it (scrolled where it is larger).
    legend.removeAttribute('style');
    if (stage.classList.contains('legend-over')) {
      const css = (v) => v / ratio + 'px';
      Object.assign(legend.style, {
        left: css(picture[0] + fit.width / 2),
        top: css(picture[1] + fit.height / 2),
        maxWidth: css(fit.width),
        maxHeight: css(fit.height),
        transform: 'translate(-50%, -50%)'
      });
    }
    stage.classList.toggle('beside', besides);
    stage.classList.add('laid-out');
    thickness = strip;
    layout.onLegend(legendShown());
  }

  let laidOutSize = '';
  // (A class set to what it is already would still wake the MutationObserver below.)
  const unkeep = () => legend.classList.contains('kept') && legend.classList.remove('kept');
  const legendShown = () => !legend.classList.contains('kept') &&
      (stage.classList.contains('legend-in') || stage.classList.contains('legend-over'));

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
    // The controls' strip beside or below the picture as last laid out, in device pixels: the
    // least that holds them in their state.
    controlsThickness: () => thickness,
    // {beside, below}: the strip the controls would take beside or below the picture, as the
    // last layout measured them (null where they do not fit), in device pixels.
    strips: () => strips,
    legendShown,
    onLegend: () => {},  // (shown) after each layout
    // Every script of the page has run: the first layout, before the page's first paint.
    ready() {
      ready = true;
      if (windowWidth === 0) {
        const ratio = window.devicePixelRatio || 1;
        windowWidth = Math.round(root.clientWidth * ratio);
        windowHeight = Math.round(root.clientHeight * ratio);
      }
      layOut();
      new MutationObserver(layOut).observe(controls, {
        subtree: true,
        childList: true,
        characterData: true,
        attributes: true,
        attributeFilter: ['hidden', 'class']
      });
    },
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
