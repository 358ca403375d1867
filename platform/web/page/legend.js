// The legend: the toy's keys (and touch, on a touch screen, and game controllers) beside or below
// the picture. Shown on a first visit until the toy is used (a key of the toy held, by the
// keyboard, a finger, the mouse or a button), when it fades; and again on request: the ? button
// or H. Where the controls have no room for it, it is shown over the picture only on request.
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
  const controls = document.getElementById('controls');
  // Shown: on a first visit (but not over the picture), or when asked for (wherever it goes).
  const seen = () => legend.classList.contains('asked') ||
      (legend.classList.contains('first') && !controls.classList.contains('cramped'));

  function show(yes, asked) {
    legend.classList.toggle('first', yes && !asked);
    legend.classList.toggle('asked', yes && asked);
    button.setAttribute('aria-expanded', String(seen()));
  }
  const toggle = () => show(!seen(), true);
  show(firstVisit, false);
  button.addEventListener('click', toggle);
  button.addEventListener('mousedown', (event) => event.preventDefault());  // keep the focus

  return {
    toggle,
    shown: seen,
    // The toy has been used: a first visit's legend fades, and later visits start without it.
    used() {
      if (!firstVisit) return;
      firstVisit = false;
      try {
        localStorage.setItem(seenKey, '1');
      } catch {
        // as above
      }
      if (!legend.classList.contains('asked')) show(false, false);
    },
  };
})();
