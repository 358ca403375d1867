// The keys down on the page, as the toy reads them: a count per virtual-key code. Every holder of
// a key (a key of the keyboard by its place, a button, the steering of a finger) holds one
// virtual-key code until it lets go; the keyboard's keys count only while the page has the focus,
// and every key is let go when the page loses it or is hidden. The keys the toy may read do not
// scroll the page or reach the browser, except Enter and Space on a focused button, which press
// it. Alt+Enter, Ctrl+S, H and ? are the page's own (spray.keys.onShortcut).
//
// Each change of the keys down is numbered (`serial`); the page tells framesRead which of them the
// worker's last frame was drawn with, so that a button let go before any frame read it is held
// until one has (a tap or a click shorter than a frame still counts).
'use strict';
window.spray ??= {};
spray.keys = (() => {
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
  const virtualKeyH = 0x48;  // H (or ?) shows the legend (the toy reads neither)

  function virtualKeyOf(event) {
    if (/^[a-z]$/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
    const code = event.code;
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);  // a layout without Latin letters
    if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
    if (/^F([1-9]|1[0-2])$/.test(code)) return firstFunctionKey + Number(code.slice(1)) - 1;
    return places[code] || 0;
  }

  const held = new Map();            // every holder of a key -> the virtual-key code it holds
  const down = new Uint8Array(256);  // how many holders hold each virtual-key code

  function change() {
    ++keys.serial;
    keys.onChange();
  }

  const unread = new Map();     // holders that let go before a frame read them -> their serial
  const heldSince = new Map();  // holders held until a frame has read them -> the serial they made

  const keys = {
    down,
    serial: 0,             // the number of the keys down as they are now
    read: 0,               // the number of those the last frame was drawn with
    onChange: () => {},    // called after every change of `down`
    onShortcut: () => {},  // called with 'fullScreen', 'save' or 'help'

    // `holder` (any string naming it) holds `virtualKey` until it lets go; false when it already
    // holds a key. `untilRead`: a let-go before a frame has read the key waits for that frame.
    hold(holder, virtualKey, untilRead = false) {
      if (unread.delete(holder)) return true;  // let go, but no frame read it yet: held on
      if (held.has(holder)) return false;
      held.set(holder, virtualKey);
      ++down[virtualKey];
      change();
      if (untilRead) heldSince.set(holder, keys.serial);
      return true;
    },
    letGo(holder) {
      const since = heldSince.get(holder);
      if (since !== undefined && since > keys.read) {
        unread.set(holder, since);
        return held.get(holder);
      }
      heldSince.delete(holder);
      const virtualKey = held.get(holder);
      if (virtualKey === undefined) return undefined;
      held.delete(holder);
      --down[virtualKey];
      change();
      return virtualKey;
    },
    holds: (holder) => held.has(holder) && !unread.has(holder),
    // The worker's last frame was drawn with the keys down as numbered `serial`.
    framesRead(serial) {
      keys.read = serial;
      for (const [holder, since] of unread)
        if (since <= serial) {
          unread.delete(holder);
          heldSince.delete(holder);
          keys.letGo(holder);
        }
    },
    releaseAll() {
      unread.clear();
      heldSince.clear();
      if (held.size === 0) return;
      held.clear();
      down.fill(0);
      change();
    },
    keyDown: (virtualKey) => (down[virtualKey] > 0 && document.hasFocus() ? 1 : 0),
  };

  // Enter and Space on a focused button are the button's.
  const pressesButton = (event) =>
      (event.code === 'Enter' || event.code === 'NumpadEnter' || event.code === 'Space') &&
      document.activeElement instanceof HTMLButtonElement;

  function onKeyDown(event) {
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      event.preventDefault();
      if (!event.repeat) keys.onShortcut('fullScreen');
      return;
    }
    if ((event.ctrlKey || event.metaKey) && virtualKeyOf(event) === virtualKeyS) {
      event.preventDefault();
      if (!event.repeat) keys.onShortcut('save');
      return;
    }
    if (event.ctrlKey || event.metaKey) return;  // the browser's own shortcuts
    if (pressesButton(event)) return;
    if ((virtualKeyOf(event) === virtualKeyH || event.key === '?') && !event.altKey) {
      // the page's: the legend
      event.preventDefault();
      if (!event.repeat) keys.onShortcut('help');
      return;
    }
    const virtualKey = virtualKeyOf(event);
    if (virtualKey === 0) return;
    if (virtualKey < firstFunctionKey || virtualKey > firstFunctionKey + 11) event.preventDefault();
    keys.hold('key ' + event.code, virtualKey);  // a repeat holds nothing more
  }

  function onKeyUp(event) {
    const virtualKey = keys.letGo('key ' + event.code);
    if (virtualKey !== undefined && virtualKey < firstFunctionKey) event.preventDefault();
  }

  addEventListener('keydown', onKeyDown);
  addEventListener('keyup', onKeyUp);
  addEventListener('blur', keys.releaseAll);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) keys.releaseAll();
  });
  return keys;
})();
