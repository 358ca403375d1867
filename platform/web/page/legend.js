// The legend: the toy's keys (and touch, on a touch screen, and game controllers) beside or below
// the picture. Shown on a first visit until the toy is used (a key of the toy held, by the
// keyboard, a finger, the mouse or a button); and again on request: the ? button, H or ?. Where
// the controls have no room for it, it is shown over the picture only on request.
'use strict';
window.spray ??= {};
spray.legend = (() => {
  const legend = document.getElementById('legend');
  const button = document.getElementById('help');
  const seenKey = 'spray legend seen';
  let firstVisit = true;
  try {
    firstVisit = localStorage.getItem(seenKey) === null;
  } catch {
    // no storage here (a private window may refuse it): every visit is a first one
  }
  // Shown: on a first visit where the controls have room for it beside the picture, or when
  // asked for (over the picture where they have none): layout.js decides from the classes here.
  const seen = () => spray.layout.legendShown();
  spray.layout.onLegend = (shown) => button.setAttribute('aria-expanded', String(shown));

  // `kept`: gone, its room kept (layout.js).
  function show(yes, asked, kept = false) {
    legend.classList.toggle('first', yes && !asked);
    legend.classList.toggle('asked', yes && asked);
    legend.classList.toggle('kept', !yes && kept);
  }
  const toggle = () => show(!seen(), true);
  show(firstVisit, false);
  button.addEventListener('click', toggle);
  button.addEventListener('mousedown', (event) => event.preventDefault());  // keep the focus

  return {
    toggle,
    shown: seen,
    // The picture may move now (the toy has ended, or starts again): a room kept is given back.
    settle() {
      if (legend.classList.contains('kept')) legend.classList.remove('kept');
    },
    // The toy has been used: a first visit's legend goes, and later visits start without it.
    used() {
      if (!firstVisit) return;
      firstVisit = false;
      try {
        localStorage.setItem(seenKey, '1');
      } catch {
        // as above
      }
      if (!legend.classList.contains('asked')) show(false, false, seen());
    },
  };
})();
