// Steering by touch or mouse: a finger on the picture, or the mouse pressed on it, leads the brush
// toward that point. The page holds the arrow keys that point the way (the brush moves one pixel
// a frame, as with the keys) and lets them go when the brush is there or the finger lifts.
//
// Where the brush is, the page sees from what each frame changed (spray.steer.frame): the brush
// sprays into the 8 x 8 box that starts 4 pixels left of and above its point, so a frame's
// changed box of at most 8 x 8 pixels places the point (exactly, when the spray reached every
// edge of the box). A larger change (a new screen, new colours) says nothing about it. The point
// wraps to the other side past 8 pixels from an edge, so a target is kept that far inside.
'use strict';
window.spray ??= {};
spray.steer = (() => {
  const keys = spray.keys;
  const boxSize = 8, boxReach = 4;  // the brush's box, and how far it starts before the point
  const edge = 8;                   // the brush point stays this far inside the picture
  const startFrom = 2;  // pixels off the target before the brush is moved; it stops on reaching it

  let brush = null;       // the brush point as last seen, [x, y]
  let target = null;      // where the steering finger or mouse points, [x, y], or null
  let steerer = null;     // the pointer that steers
  const moving = [0, 0];  // per axis: -1, 0 or 1

  // Along one axis: the point whose box [p - reach, p - reach + size) holds the span [a, b) and
  // lies nearest to the point last seen.
  const placeOnAxis = (last, a, b) =>
      Math.min(Math.max(last, b - boxSize + boxReach), a + boxReach);

  const arrows = [
    ['steer left', 0x25, 0, -1], ['steer right', 0x27, 0, 1], ['steer up', 0x26, 1, -1],
    ['steer down', 0x28, 1, 1]
  ];

  function steer() {
    for (const axis of [0, 1]) {
      const off = target && brush ? target[axis] - brush[axis] : 0;
      if (!target || !brush || off * moving[axis] <= 0) moving[axis] = 0;  // there, or passed it
      if (moving[axis] === 0 && Math.abs(off) > startFrom) moving[axis] = Math.sign(off);
    }
    for (const [holder, virtualKey, axis, way] of arrows) {
      if (moving[axis] === way)
        keys.hold(holder, virtualKey);
      else
        keys.letGo(holder);
    }
  }

  function aim(event) {
    const [width, height] = spray.layout.pictureSize();
    const [x, y] = spray.layout.pictureAt(event.clientX, event.clientY);
    target =
        [Math.min(Math.max(x, edge), width - edge), Math.min(Math.max(y, edge), height - edge)];
    steer();
  }

  // On the document: a new start puts another canvas in the last one's place.
  document.addEventListener('pointerdown', (event) => {
    if (event.target.id !== 'screen' || (event.pointerType === 'mouse' && event.button !== 0))
      return;
    event.preventDefault();
    event.target.setPointerCapture(event.pointerId);
    steerer = event.pointerId;  // the latest finger steers
    aim(event);
  });
  document.addEventListener('pointermove', (event) => {
    if (event.pointerId === steerer) aim(event);
  });
  for (const end of ['pointerup', 'pointercancel', 'lostpointercapture'])
    document.addEventListener(end, (event) => {
      if (event.pointerId !== steerer) return;
      steerer = null;
      target = null;
      steer();
    });

  return {
    // A frame changed the picture's pixels [x0, x1) x [y0, y1).
    frame(x0, y0, x1, y1) {
      if (x1 > x0 && y1 > y0 && x1 - x0 <= boxSize && y1 - y0 <= boxSize) {
        const last = brush || [(x0 + x1) / 2, (y0 + y1) / 2];
        brush = [placeOnAxis(last[0], x0, x1), placeOnAxis(last[1], y0, y1)];
      }
      if (target) steer();
    },
    brush: () => brush,
    // A new start: the brush is where the program puts it, seen once it sprays.
    reset() {
      brush = null;
      target = null;
      steerer = null;
      steer();
    },
  };
})();
