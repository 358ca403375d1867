// Game controllers (the Gamepad API, in its standard mapping): the d-pad or the left stick steers
// (holding the arrow keys, as the keys do), the south button is the next colour (C) and Start
// ends (Escape). Controllers are read once a display frame while one is connected; each press is
// held at least until a frame of the program has read it.
'use strict';
window.spray ??= {};
spray.gamepad = (() => {
  const keys = spray.keys;
  const stickDeadZone = 0.5;
  const pressed = (pad, button) => !!pad.buttons[button]?.pressed;
  const stick = (pad, axis) => pad.axes[axis] ?? 0;
  // [name, virtual-key code, whether the pad presses it]; buttons by the standard mapping.
  const bindings = [
    ['left', 0x25, (pad) => pressed(pad, 14) || stick(pad, 0) < -stickDeadZone],
    ['right', 0x27, (pad) => pressed(pad, 15) || stick(pad, 0) > stickDeadZone],
    ['up', 0x26, (pad) => pressed(pad, 12) || stick(pad, 1) < -stickDeadZone],
    ['down', 0x28, (pad) => pressed(pad, 13) || stick(pad, 1) > stickDeadZone],
    ['colour', 0x43, (pad) => pressed(pad, 0)],
    ['end', 0x1b, (pad) => pressed(pad, 9)],
  ];

  let holding = new Set();  // the holders the controllers hold now
  let reading = false;

  function read() {
    const now = new Set();
    let connected = false;
    for (const pad of navigator.getGamepads?.() ?? []) {
      if (!pad || !pad.connected) continue;
      connected = true;
      for (const [name, virtualKey, presses] of bindings) {
        if (!presses(pad)) continue;
        const holder = `pad ${pad.index} ${name}`;
        now.add(holder);
        keys.hold(holder, virtualKey, true);
      }
    }
    for (const holder of holding)
      if (!now.has(holder)) keys.letGo(holder);
    holding = now;
    reading = connected;
    if (reading) requestAnimationFrame(read);
  }

  addEventListener('gamepadconnected', () => {
    if (reading) return;
    reading = true;
    requestAnimationFrame(read);
  });
  return {reading: () => reading};
})();
