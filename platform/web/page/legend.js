// The legend: the toy's keys (and touch, on a touch screen, and game controllers) beside or below
// the picture. Shown on a first visit until the toy is used (a key of the toy held, by the
// keyboard, a finger, the mouse or a button), when it fades; and again on request: the ? button
// or H. Where the controls have no room for it, it is shown over the picture, only on request or
// until the toy is first used.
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
  let shown = false;

  function show(yes) {
    shown = yes;
    legend.classList.toggle('shown', yes);
    button.setAttribute('aria-expanded', String(yes));
  }
  show(firstVisit);
  button.addEventListener('click', () => show(!shown));
  button.addEventListener('mousedown', (event) => event.preventDefault());  // keep the focus

  return {
    toggle: () => show(!shown),
    shown: () => shown,
    // The toy has been used: a first visit's legend fades, and later visits start without it.
    used() {
      if (!firstVisit) return;
      firstVisit = false;
      try {
        localStorage.setItem(seenKey, '1');
      } catch {
        // as above
      }
      show(false);
    },
  };
})();
