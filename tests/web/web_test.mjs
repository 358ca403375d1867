// Browser tests of the toy's page: node web_test.mjs CHECK, with WEB_DIR the built page's folder
// (scripts/web.sh --build), REFERENCE the headless reference tool (web_reference) and
// SPRAY_PICTURE the desktop's spray-picture. Each check runs the real page in the system's
// headless Chromium and presses real keys there.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createServer as createNetServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {once} from 'node:events';
import {crc32, createDeflate, deflateSync, inflateSync} from 'node:zlib';

import {axeStates} from './audit_tools.mjs';
import {besideRoom, canvasShot, comparePng, openBrowser, waitForFrames} from './browser.mjs';

const VK_RIGHT = 0x27;
const ended = (page) => page.waitForFunction(
    () => window.spray.page.status !== null, null, {timeout: 10000, polling: 5});

// Ends the toy with Escape held until the page says it has ended.
async function endWithEscape(page) {
  await page.keyboard.down('Escape');
  await ended(page);
  await page.keyboard.up('Escape');
}

// Holds `key` for exactly the frame that first reads it: released once the worker has put a frame
// drawn with the keys as they were sent on that key.
async function pressForOneFrame(page, key) {
  await page.evaluate(() => {
    addEventListener('keydown', () => {
      window.keysAtKey = window.spray.page.keysSent;
    }, {once: true});
  });
  await page.keyboard.down(key);
  await page.waitForFunction(
      () => window.spray.page.keysRead >= window.keysAtKey, null, {timeout: 5000, polling: 1});
  await page.keyboard.up(key);
}

// Counts a picture's pixels (PNG bytes; the canvas as shown when none is given) by colour kind
// and where they lie, in the picture's own pixels.
async function census(page, png = null) {
  const shot = Buffer.from(png || await canvasShot(page)).toString('base64');
  return page.evaluate(async (shot) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + shot;
    await image.decode();
    const drawn = new OffscreenCanvas(image.width, image.height).getContext('2d');
    drawn.drawImage(image, 0, 0);
    const data = drawn.getImageData(0, 0, image.width, image.height).data;
    const result = {grey: 0, red: 0, other: 0, redMinX: Infinity, greyMaxX: -Infinity};
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (r === 0 && g === 0 && b === 0) continue;  // black: unpainted (or the darkest shade)
      const x = (i / 4) % image.width;
      if (r === g && g === b) {
        ++result.grey;
        result.greyMaxX = Math.max(result.greyMaxX, x);
      } else if (g === 0 && b === 0) {
        ++result.red;
        result.redMinX = Math.min(result.redMinX, x);
      } else {
        ++result.other;
      }
    }
    return result;
  }, shot);
}

// The picture as the program holds it, by the Save button: PNG bytes.
async function savedPicture(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download', {timeout: 5000}),
    page.evaluate(() => document.getElementById('save').click())
  ]);
  return readFileSync(await download.path());
}

// A PNG's chunks by type: {PLTE: [bytes], IDAT: [bytes, ...], ...}.
function pngChunks(png) {
  const chunks = {};
  for (let at = 8; at + 12 <= png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    (chunks[type] ??= []).push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  return chunks;
}

// The picture's palette and rows (their filter bytes included) as the PNG holds them.
function pngPixels(png) {
  const chunks = pngChunks(png);
  return {palette: chunks.PLTE[0], rows: inflateSync(Buffer.concat(chunks.IDAT))};
}

// The saved picture carries its key recording: the desktop's spray-picture replays it to the
// same palette and pixels.
function assertReplaysToItself(png, what) {
  const texts = pngChunks(png).zTXt ?? [];
  assert.equal(texts.length, 1, `${what}: one zTXt chunk`);
  assert.equal(texts[0].toString('latin1', 0, 16), 'spray-recording\0', what);
  const folder = mkdtempSync(join(tmpdir(), 'spray-web-replay-'));
  try {
    writeFileSync(join(folder, 'saved.png'), png);
    execFileSync(
        process.env.SPRAY_PICTURE,
        [`--replay=${join(folder, 'saved.png')}`, `--out=${join(folder, 'again.png')}`]);
    const saved = pngPixels(png), again = pngPixels(readFileSync(join(folder, 'again.png')));
    assert.ok(saved.palette.equals(again.palette), `${what}: the replay's palette`);
    assert.ok(saved.rows.equals(again.rows), `${what}: the replay's pixels`);
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The number of frames a saved picture's recording holds.
function recordedFrames(png) {
  const text = inflateSync(pngChunks(png).zTXt[0].subarray(17)).toString('latin1');
  return Number(text.match(/\nframes (\d+)\n/)[1]);
}

// Drops a file with these bytes on the page, as a person drags it from a folder.
function dropFile(page, name, bytes) {
  return page.evaluate(([name, bytes]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], name, {type: 'image/png'}));
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
  }, [name, Array.from(bytes)]);
}

// What the page says of a replay it could not make.
const sharedText = (page) => page.locator('#shared');

// A PNG of one pixel whose recording chunk holds `packed` (a zlib stream).
function pictureWithPacked(packed) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4), sum = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    sum.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.from([0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0]);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('PLTE', Buffer.alloc(3)), chunk('IDAT', deflateSync(Buffer.alloc(2))),
    chunk('zTXt', Buffer.concat([Buffer.from('spray-recording\0\0', 'latin1'), packed])),
    chunk('IEND', Buffer.alloc(0))
  ]);
}

// `bytes` bytes of `piece` over and over, deflated in pieces.
async function deflateRepeated(piece, bytes) {
  const parts = [];
  const deflate = createDeflate({level: 9});
  deflate.on('data', (part) => parts.push(part));
  const done = once(deflate, 'end');
  for (let left = bytes; left > 0; left -= piece.length)
    if (!deflate.write(piece.subarray(0, Math.min(piece.length, left)))) await once(deflate, 'drain');
  deflate.end();
  await done;
  return Buffer.concat(parts);
}

// The recordings at each limit of what a recording may hold and just past it, as the desktop's
// tests make them (tests/platform/limit_recordings.h), with the desktop's reason for each
// refused one; and a recording that unpacks to 1 GiB of zeros.
async function limitFiles() {
  const mostFrames = 25000000, mostRuns = 1000000, mostSets = 1024, mostText = 16 << 20;
  const runsText = (runs, setOf) => {
    const lines = [`spray recording 1\nframes ${runs}\n`];
    for (let i = 0; i < runs; ++i) lines.push(`1 ${setOf(i)}\n`);
    lines.push('end\n');
    return lines.join('');
  };
  const setOfLength = (length) => {
    let set = ['0+10', '0', '10', '100'][length % 4];
    for (let key = set === '100' ? 101 : 100; set.length < length; ++key) set += '+' + key;
    return set;
  };
  const textOfBytes = (bytes) => {
    const runs = Math.floor(bytes / 500);
    const body = bytes - 'spray recording 1\nframes \nend\n'.length - String(runs).length;
    const each = Math.floor(body / runs), longLines = body % runs;
    const shorter = setOfLength(each - 3), longer = setOfLength(each - 2);
    return runsText(runs, (i) => (i < longLines ? longer : shorter));
  };
  const pair = (i) => `${Math.floor(i / 200)}+${50 + i % 200}`;
  const text = (what, recording, reason) =>
      ({what, png: pictureWithPacked(deflateSync(Buffer.from(recording, 'latin1'))), reason});
  return [
    text('the most frames', `spray recording 1\nframes ${mostFrames}\n${mostFrames} 39\nend\n`, ''),
    text('a frame more', `spray recording 1\nframes ${mostFrames + 1}\n${mostFrames} 39\n1 -\nend\n`,
         `its recording is too long: ${mostFrames + 1} frames (at most ${mostFrames})`),
    text('the most runs', runsText(mostRuns, () => '-'), ''),
    text('a run more', runsText(mostRuns + 1, () => '-'),
         `its recording is too long: more than ${mostRuns} runs of keys`),
    text('the most sets of keys', runsText(mostSets, pair), ''),
    text('a set more', runsText(mostSets + 1, pair),
         `its recording has more than ${mostSets} different sets of keys`),
    text('the most text', textOfBytes(mostText), ''),
    text('a byte more', textOfBytes(mostText + 1),
         'its recording is too large (more than 16 MiB of text)'),
    {
      what: '1 GiB of zeros',
      png: pictureWithPacked(await deflateRepeated(Buffer.alloc(64 * 1024), 2 ** 30)),
      reason: 'its recording is too large (more than 16 MiB of text)'
    },
  ];
}

// Opens the page and paints: Right held for 30 frames.
async function paintRightwards(page, url) {
  await page.goto(url);
  await waitForFrames(page, 10);
  await page.keyboard.down('ArrowRight');
  await waitFramesMore(page, 30);
  await page.keyboard.up('ArrowRight');
}

// Runs `check` with a browser of its own (openBrowser's), closed after it.
async function inBrowser(folder, options, check) {
  const browser = await openBrowser(folder, options);
  try {
    await check(browser);
  } finally {
    await browser.close();
  }
}

// Waits until `frames` more frames of the program have been put.
async function waitFramesMore(page, frames) {
  const from = await page.evaluate(() => window.spray.page.framesShown);
  await waitForFrames(page, from + frames);
}

// Grey sprayed from the brush's start (the middle) rightwards, then red, right of it.
function assertPaintedRightThenRed(seen, what) {
  const text = `${what}: ${JSON.stringify(seen)}`;
  assert.ok(seen.grey > 0 && seen.red > 0, text);
  assert.equal(seen.other, 0, `only grey and red: ${text}`);
  assert.ok(seen.greyMaxX >= 320 + 50, `grey sprayed rightwards: ${text}`);
  assert.ok(seen.redMinX >= 320 + 50, `red right of the start: ${text}`);
}

// The rectangle of an element in device pixels, as [left, top, right, bottom].
const deviceBox = (page, selector) => page.evaluate((selector) => {
  const r = document.querySelector(selector).getBoundingClientRect();
  const ratio = devicePixelRatio;
  return [r.left, r.top, r.right, r.bottom].map((v) => Math.round(v * ratio));
}, selector);

// The largest size of the picture's shape (4 : 3) in width x height.
function keepShape(width, height) {
  if (width * 3 <= height * 4) return [width, Math.floor(width * 3 / 4)];
  return [Math.floor(height * 4 / 3), height];
}

// A PNG file (bytes) with a spray-recording chunk holding `text`: a picture of spray's kind,
// whose recording the program may still refuse.
function pngWithRecording(text) {
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4), check = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    check.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, check]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(1, 0);
  header.writeUInt32BE(1, 4);
  header.set([8, 0, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.from([0, 0]))),
    chunk('zTXt', Buffer.concat([Buffer.from('spray-recording\0\0'), deflateSync(text)])),
    chunk('IEND', Buffer.alloc(0))
  ]);
}

// Sets the window's CSS size and pixel ratio (a browser zoom of ratio x 100 %) and waits until
// the page has laid itself out for it.
async function emulateWindow(page, session, w) {
  await session.send(
      'Emulation.setDeviceMetricsOverride',
      {width: w.width, height: w.height, deviceScaleFactor: w.ratio ?? 1, mobile: false});
  await page.waitForFunction(([width, height]) => {
    const r = document.getElementById('controls').getBoundingClientRect();
    return innerWidth === width && innerHeight === height && Math.max(r.right, r.bottom) > 0 &&
        Math.abs(Math.max(r.right - width, r.bottom - height)) < 1;
  }, [w.width, w.height], {timeout: 3000});
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
}

// Every button shown in the controls, whole inside the window, and what a tap at its centre
// reaches: [{id, box, reached, inside}].
const buttonsReached = (page) => page.evaluate(() => {
  return [...document.querySelectorAll('#controls button')]
      .filter((b) => b.getClientRects().length > 0)
      .map((b) => {
        const r = b.getBoundingClientRect();
        const [x, y] = [(r.left + r.right) / 2, (r.top + r.bottom) / 2];
        const hit = document.elementFromPoint(x, y)?.closest('button');
        return {
          id: b.id,
          box: [r.left, r.top, r.right, r.bottom].map(Math.round),
          reached: hit === b,
          inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 &&
              r.bottom <= innerHeight + 0.5
        };
      });
});

// The steering ways: a finger or the mouse on the picture, and how each presses a button.
const phone = {
  width: 390,
  height: 844,
  ratio: 3
};
const steerings = [
  {name: 'mouse', window: {width: 1280, height: 720, ratio: 1}, touch: false},
  {name: 'touch, portrait', window: phone, touch: true},
  {
    name: 'touch, landscape',
    window: {width: phone.height, height: phone.width, ratio: 3},
    touch: true
  },
];

// The sharp check in one browser: see checks.sharp.
async function sharpIn({page, url, errors}, what, whole, resized) {
  await page.goto(url);
  await waitForFrames(page, 20);
  await endWithEscape(page);
  await page.waitForTimeout(100);  // the last frame reaches the screen
  if (resized) {
    // Drawn anew at the new size at once, although the program has ended.
    await page.setViewportSize(resized);
    await page.waitForFunction(([width, height]) => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return r.right <= width && r.bottom <= height && r.width > 640;
    }, [resized.width, resized.height], {timeout: 3000});
    await page.waitForTimeout(100);
  }
  const picture = await savedPicture(page);
  // The whole window, cut to the canvas's device pixels (an element's screenshot takes whole CSS
  // pixels around it).
  const shot = await page.screenshot({animations: 'disabled', scale: 'device'});
  const box = await deviceBox(page, '#screen');
  const result = await page.evaluate(async ([picture64, shot64, box]) => {
    const decode = async (base64, [left, top, right, bottom] = []) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      if (left === undefined) [left, top, right, bottom] = [0, 0, image.width, image.height];
      const drawn = new OffscreenCanvas(right - left, bottom - top).getContext('2d');
      drawn.drawImage(image, -left, -top);
      return drawn.getImageData(0, 0, right - left, bottom - top);
    };
    const [p, o] = [await decode(picture64), await decode(shot64, box)];
    const spans = (out, pictureSize, outSize) => {
      // The picture pixels device pixel `out` covers: [first, last].
      const first = Math.floor(out * pictureSize / outSize);
      const last = Math.ceil((out + 1) * pictureSize / outSize) - 1;
      return [first, Math.min(last, pictureSize - 1)];
    };
    let mixed = 0, wrong = null;
    for (let y = 0; y < o.height && !wrong; ++y) {
      const [r0, r1] = spans(y, p.height, o.height);
      for (let x = 0; x < o.width; ++x) {
        const [c0, c1] = spans(x, p.width, o.width);
        const at = 4 * (y * o.width + x);
        const shown = [o.data[at], o.data[at + 1], o.data[at + 2]];
        const covered = [];
        for (let r = r0; r <= r1; ++r)
          for (let c = c0; c <= c1; ++c) {
            const i = 4 * (r * p.width + c);
            covered.push([p.data[i], p.data[i + 1], p.data[i + 2]]);
          }
        if (covered.length > 1) ++mixed;
        const ok = [0, 1, 2].every((k) => {
          const values = covered.map((colour) => colour[k]);
          return covered.length === 1 ?
              shown[k] === values[0] :
              shown[k] >= Math.min(...values) - 1 && shown[k] <= Math.max(...values) + 1;
        });
        if (!ok) {
          wrong = {x, y, shown, covered};
          break;
        }
      }
    }
    return {size: [o.width, o.height], picture: [p.width, p.height], mixed, wrong};
  }, [Buffer.from(picture).toString('base64'), Buffer.from(shot).toString('base64'), box]);
  assert.deepEqual(result.picture, [640, 480], what);
  const [canvas, drawn] =
      await page.evaluate(() => [window.spray.page.canvasSize, window.spray.page.drawnSize]);
  assert.deepEqual(result.size, canvas, `${what}: the screen shows the canvas ${canvas} as`);
  assert.deepEqual(drawn, canvas, `${what}: the program draws the canvas's ${canvas} pixels as`);
  assert.equal(result.wrong, null, `${what}: a device pixel is not its picture pixel's`);
  if (whole) assert.equal(result.mixed, 0, `${what}: mixed pixels at a whole factor`);
  assert.deepEqual(errors, []);
}

const checks = {
  // The page loads without a console error and lays the picture out as the largest of its shape
  // that fits beside or below the controls (whichever is larger), on whole device pixels, for
  // each window size and pixel ratio: the canvas is as many device pixels as the program draws,
  // the controls never cover it, the two together are centred, and every button is at least
  // 48 x 48 CSS pixels, inside the window.
  async loads({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 5);
    assert.deepEqual(errors, []);
    assert.deepEqual(await page.evaluate(() => window.spray.page.pictureSize()), [640, 480]);
    const session = await page.context().newCDPSession(page);
    // Each window's size differs from the last one's: Chromium's emulation tells the page of no
    // change of the pixel ratio alone.
    const windows = [
      {width: 1280, height: 720, ratio: 1}, {width: 1920, height: 1080, ratio: 1},
      {width: 1280, height: 720, ratio: 2}, {width: 1280, height: 954, ratio: 1},
      {width: 1280, height: 720, ratio: 1.5}, {width: 800, height: 600, ratio: 1.25},
      {width: 390, height: 844, ratio: 3}, {width: 844, height: 390, ratio: 3},
      {width: 400, height: 400, ratio: 1},  // too small for the picture: shrunk, same shape
    ];
    for (const w of windows) {
      const what = `window ${w.width} x ${w.height} at ${w.ratio}`;
      await session.send(
          'Emulation.setDeviceMetricsOverride',
          {width: w.width, height: w.height, deviceScaleFactor: w.ratio, mobile: false});
      const [width, height] = [Math.round(w.width * w.ratio), Math.round(w.height * w.ratio)];
      await page.evaluate(
          () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      // Laid out, and the canvas's device-pixel box handed to the program.
      const settled = await page
                          .waitForFunction(
                              ([width, height]) => {
                                const [w, h] = window.spray.page.canvasSize;
                                const r = document.getElementById('screen').getBoundingClientRect();
                                return innerWidth * devicePixelRatio === width &&
                                    r.right * devicePixelRatio <= width + 0.5 &&
                                    r.bottom * devicePixelRatio <= height + 0.5 &&
                                    Math.round(r.width * devicePixelRatio) === w &&
                                    Math.round(r.height * devicePixelRatio) === h && w > 0;
                              },
                              [width, height], {timeout: 3000})
                          .catch(() => null);
      assert.ok(
          settled,
          `${what}: the canvas's device pixels are not the program's: ` +
              JSON.stringify(await page.evaluate(() => {
                const r = document.getElementById('screen').getBoundingClientRect();
                return [
                  innerWidth, devicePixelRatio, r.left, r.top, r.width, r.height,
                  window.spray.page.canvasSize
                ];
              })));
      const picture = await deviceBox(page, '#screen');
      const controls = await deviceBox(page, '#controls');
      // The strips the controls take beside and below the picture, as the page measured them.
      const [thickness, strips] = await page.evaluate(
          () => [window.spray.layout.controlsThickness(), window.spray.layout.strips()]);
      const beside = controls[0] >= picture[2];
      const [besideSize, belowSize] = [
        strips.beside === null ? [0, 0] : keepShape(width - strips.beside, height),
        strips.below === null ? [0, 0] : keepShape(width, height - strips.below)
      ];
      const expected = besideSize[0] >= belowSize[0] ? besideSize : belowSize;
      assert.equal(thickness, beside ? strips.beside : strips.below, what);
      // Short of it by less than a step of whole CSS pixels that are whole device pixels too.
      const step = await page.evaluate(() => window.spray.layout.gridStep());
      const shown = [picture[2] - picture[0], picture[3] - picture[1]];
      assert.ok(
          [0, 1].every((i) => shown[i] <= expected[i] && shown[i] > expected[i] - step),
          `${what}: the picture is ${shown}, not the largest of its shape, ${expected} ` +
              `(controls ${beside ? 'beside' : 'below'} it)`);
      assert.ok(
          picture[0] >= 0 && picture[1] >= 0 && picture[2] <= width && picture[3] <= height,
          `${what}: the picture leaves the window: ${picture}`);
      // The controls from the picture's edge, at least their strip thick, never over it; the
      // picture centred across, and the two together along.
      const [along, across] = beside ? [0, 1] : [1, 0];
      const size = [width, height];
      assert.equal(
          controls[along], picture[along + 2],
          `${what}: the controls ${controls} beside the picture ${picture}`);
      assert.ok(controls[along + 2] - controls[along] >= thickness, `${what}: controls too narrow`);
      assert.ok(controls[along + 2] <= size[along], `${what}: the controls leave the window`);
      const centred = (i, end) => Math.abs(picture[i] - (size[i] - end)) <= 2 * step;
      assert.ok(
          centred(across, picture[across + 2]) && centred(along, controls[along + 2]),
          `${what}: the picture ${picture} and the controls ${controls} are not centred`);
      const buttons =
          await page.evaluate(() => [...document.querySelectorAll('#buttons button')].map((b) => {
            const r = b.getBoundingClientRect();
            return [b.id, r.left, r.top, r.right, r.bottom];
          }));
      for (const [id, left, top, right, bottom] of buttons) {
        assert.ok(right - left >= 48 && bottom - top >= 48, `${what}: ${id} is too small`);
        assert.ok(
            left >= 0 && top >= 0 && right <= w.width && bottom <= w.height,
            `${what}: ${id} leaves the window`);
      }
    }
    assert.deepEqual(errors, []);
  },

  // In a window that the picture does not fit by a whole factor, at pixel ratios 1, 1.5 and 3,
  // every picture pixel is a solid block of device pixels: a device pixel that lies within one
  // picture pixel shows exactly its colour, and only a device pixel across the edge of two (at
  // most one at each edge) mixes them, within their colours. In a window that fits it twice,
  // none is mixed.
  async sharp({folder}) {
    // A browser for each: Playwright's screenshots go back to its own window size and ratio.
    const windows = [
      {width: 1280, height: 954, ratio: 1},
      {width: 1280, height: 720, ratio: 1.5},
      {width: 390, height: 844, ratio: 3},
      {width: 1280 + besideRoom, height: 960, ratio: 1, whole: true},
      {width: 640 + besideRoom, height: 480, ratio: 1, resized: {width: 1280, height: 954}},
    ];
    for (const w of windows) {
      const what = `window ${w.width} x ${w.height} at ${w.ratio}`;
      await inBrowser(
          folder, {viewport: {width: w.width, height: w.height}, deviceScaleFactor: w.ratio},
          (browser) => sharpIn(browser, what, w.whole, w.resized));
    }
  },

  // With no key, the canvas shows the headless device's picture after the same number of frames.
  async reference({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 40);
    await endWithEscape(page);
    const frames = await page.evaluate(() => window.spray.page.framesShown);
    const folder = mkdtempSync(join(tmpdir(), 'spray-reference-'));
    try {
      const picture = join(folder, 'reference.png');
      execFileSync(process.env.REFERENCE, [String(frames), picture]);
      const result = await comparePng(page, readFileSync(picture), await canvasShot(page));
      assert.deepEqual([result.width, result.height], [result.shotWidth, result.shotHeight]);
      assert.equal(
          result.differing, 0, `after ${frames} frames, first difference at ${result.first}`);
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
    assert.deepEqual(errors, []);
  },

  // Right moves the brush to the right; then C steps from grey to red, sprayed where it is.
  async paint({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 10);
    await page.keyboard.down('ArrowRight');
    await page.evaluate(() => {
      window.rightFrom = window.spray.page.framesShown;
    });
    await page.waitForFunction(() => window.spray.page.framesShown >= window.rightFrom + 60);
    await page.keyboard.up('ArrowRight');
    await pressForOneFrame(page, 'c');
    const from = await page.evaluate(() => window.spray.page.framesShown);
    await waitForFrames(page, from + 30);
    assertPaintedRightThenRed(await census(page), 'keys');
    assert.deepEqual(errors, []);
  },

  // A finger or the mouse on the picture, right of the brush, steers it there; the Colour button
  // then sprays red there, pressed by a second finger while the first holds the brush. In a
  // desktop window with the mouse, and on a phone (touch, ratio 3) upright and on its side.
  async steer({page, url, errors}) {
    const session = await page.context().newCDPSession(page);
    for (const way of steerings) {
      const w = way.window;
      await session.send(
          'Emulation.setDeviceMetricsOverride',
          {width: w.width, height: w.height, deviceScaleFactor: w.ratio, mobile: way.touch});
      await session.send(
          'Emulation.setTouchEmulationEnabled', {enabled: way.touch, maxTouchPoints: 5});
      await page.goto(url);
      await waitForFrames(page, 10);
      // The picture's point (320 + 100, 240), and the middle of the Colour button, in CSS pixels.
      const [target, colour] = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        const c = document.getElementById('colour').getBoundingClientRect();
        return [
          {x: r.left + r.width * (420 / 640), y: r.top + r.height / 2},
          {x: (c.left + c.right) / 2, y: (c.top + c.bottom) / 2}
        ];
      });
      const there = () =>
          page.waitForFunction(
                  () => window.spray.steer.brush()?.[0] >= 416, null, {timeout: 8000, polling: 10})
              .catch(async (e) => {
                throw new Error(`${way.name}: the brush is at ${
                    await page.evaluate(() => window.spray.steer.brush())}`);
              });
      if (way.touch) {
        const finger = (point, id) => ({x: point.x, y: point.y, id});
        const touch = (type, points) =>
            session.send('Input.dispatchTouchEvent', {type, touchPoints: points});
        const start = {x: target.x - 100, y: target.y};
        await touch('touchStart', [finger(start, 1)]);
        await touch('touchMove', [finger(target, 1)]);
        await there();
        await touch('touchStart', [finger(target, 1), finger(colour, 2)]);
        // Lifted once a frame has read C: a frame more would step to the next colour again.
        await page.waitForFunction(
            () => window.spray.page.keysRead >= window.spray.page.keysSent, null,
            {timeout: 5000, polling: 1});
        await touch('touchEnd', [finger(colour, 2)]);  // the second finger lifts
        await waitFramesMore(page, 30);
        await touch('touchEnd', []);
      } else {
        await page.mouse.move(target.x - 100, target.y);
        await page.mouse.down();
        await page.mouse.move(target.x, target.y, {steps: 4});
        await there();
        await page.mouse.up();
        await page.mouse.click(colour.x, colour.y);
        await waitFramesMore(page, 30);
      }
      const png = await savedPicture(page);
      assertPaintedRightThenRed(await census(page, png), way.name);
      const brush = await page.evaluate(() => window.spray.steer.brush());
      assert.ok(
          Math.abs(brush[0] - 420) <= 3 && Math.abs(brush[1] - 240) <= 3,
          `${way.name}: the brush stopped at ${brush}, not at 420, 240`);
    }
    assert.deepEqual(errors, []);
  },

  // The buttons act on Enter and Space while they have the focus, and not as the toy's keys.
  async buttons({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 10);
    const presses = [
      {
        button: 'Next colour',
        key: 'Enter',
        done: async () => {
          await waitFramesMore(page, 20);
          const seen = await census(page, await savedPicture(page));
          assert.ok(seen.red > 0, `Enter on Next colour: ${JSON.stringify(seen)}`);
        }
      },
      {button: 'Save picture', key: ' ', expectDownload: true},
      {button: 'End the toy', key: 'Enter', done: () => ended(page)},
      {
        button: 'Start again',
        key: ' ',
        done: async () => {
          await waitForFrames(page, 5);
          assert.equal(await page.evaluate(() => window.spray.page.status), null);
        }
      },
    ];
    for (const p of presses) {
      await page.getByRole('button', {name: p.button}).focus();
      const sent = await page.evaluate(() => window.spray.page.keysSent);
      if (p.expectDownload)
        await Promise.all(
            [page.waitForEvent('download', {timeout: 5000}), page.keyboard.press(p.key)]);
      else
        await page.keyboard.press(p.key);
      if (p.done) await p.done();
      if (p.button === 'Save picture')
        assert.equal(
            await page.evaluate(() => window.spray.page.keysSent), sent,
            `${p.key} on ${p.button} reached the toy`);
    }
    assert.deepEqual(errors, []);
  },

  // The accessibility tree names the picture and describes its keys, names every button, and
  // the end is announced in a live region.
  async named({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 5);
    const session = await page.context().newCDPSession(page);
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    const value = (node, name) => node[name]?.value ?? '';
    const picture = nodes.find((n) => value(n, 'role') === 'image' || value(n, 'role') === 'img');
    assert.ok(picture, 'no image in the accessibility tree');
    assert.match(value(picture, 'name'), /spray/);
    const description = value(picture, 'description');
    for (const key of [/arrow keys/i, /\bC\b/, /Escape/, /Control\+S/, /touch/i])
      assert.match(description, key, 'the picture\'s description names its keys');
    const buttons = nodes.filter((n) => value(n, 'role') === 'button').map((n) => value(n, 'name'));
    for (const name of ['Next colour', 'Save picture', 'End the toy'])
      assert.ok(buttons.includes(name), `no button ${name} in ${buttons}`);
    await endWithEscape(page);
    const live = await page.getByRole('status').innerText();
    assert.match(live, /ended/);
    // Every text shown, buttons and the end notice included, at least 4.5 : 1 against what lies
    // behind it.
    const contrasts = await page.evaluate(() => {
      const channel = (v) => (v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      const luminance = ([r, g, b]) =>
          0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
      const rgba = (text) => text.match(/[\d.]+/g).map(Number);
      const behind = (element) => {
        for (let e = element; e; e = e.parentElement) {
          const c = rgba(getComputedStyle(e).backgroundColor);
          if (c.length < 4 || c[3] > 0) return c;
        }
        return [255, 255, 255];
      };
      return [...document.querySelectorAll('button, #ended-text')]
          .filter((e) => e.getClientRects().length > 0)
          .map((e) => {
            const [a, b] = [luminance(rgba(getComputedStyle(e).color)), luminance(behind(e))];
            return [e.id, (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
          });
    });
    for (const [id, ratio] of contrasts)
      assert.ok(ratio >= 4.5, `${id}: contrast ${ratio.toFixed(2)} : 1`);
    assert.ok(contrasts.length >= 4, JSON.stringify(contrasts));
    assert.deepEqual(errors, []);
  },

  // A first visit shows the keys beside the picture, never over it; the legend fades once the
  // toy is used and comes back on the ? button or H (and goes again on H); a later visit starts
  // without it.
  async legend({page, url, errors}) {
    const session = await page.context().newCDPSession(page);
    await session.send(
        'Emulation.setDeviceMetricsOverride',
        {width: 1280, height: 720, deviceScaleFactor: 1, mobile: false});
    await page.goto(url);
    await waitForFrames(page, 5);
    const legend = page.getByRole('region', {name: 'Keys'});
    const seen = () => legend.isVisible();
    assert.ok(await seen(), 'no legend on a first visit');
    assert.match(await legend.innerText(), /Arrow keys[\s\S]*C[\s\S]*Escape/);
    const [picture, box] = [await deviceBox(page, '#screen'), await deviceBox(page, '#legend')];
    assert.ok(
        box[0] >= picture[2] || box[2] <= picture[0] || box[1] >= picture[3] ||
            box[3] <= picture[1],
        `the legend ${box} lies over the picture ${picture}`);
    await page.keyboard.down('ArrowRight');
    await waitFramesMore(page, 2);
    await page.keyboard.up('ArrowRight');
    await legend.waitFor({state: 'hidden', timeout: 3000});
    const ways = [
      {
        name: 'the ? button',
        press: () => page.getByRole('button', {name: 'Keys and help'}).click(),
        shown: true
      },
      {name: 'H', press: () => page.keyboard.press('h'), shown: false},
      {name: 'H again', press: () => page.keyboard.press('h'), shown: true},
    ];
    for (const way of ways) {
      await way.press();
      await legend.waitFor({state: way.shown ? 'visible' : 'hidden', timeout: 3000});
      assert.equal(
          await page.getByRole('button', {name: 'Keys and help'}).getAttribute('aria-expanded'),
          String(way.shown), way.name);
    }
    await page.reload();
    await waitForFrames(page, 5);
    await page.waitForTimeout(700);  // as long as the legend takes to fade
    assert.equal(await seen(), false, 'the legend again on a later visit');
    assert.deepEqual(errors, []);
  },

  // A game controller steers with its d-pad, changes the colour with its south button and ends
  // the toy with Start. The browser's controller is stood in for (navigator.getGamepads).
  async gamepad({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 10);
    await page.evaluate(() => {
      const button = () => ({pressed: false, value: 0});
      window.pad = {
        index: 0,
        connected: true,
        mapping: 'standard',
        axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, button)
      };
      // A tap: the button pressed in one reading of the controller alone, as a quick press is;
      // the page holds it until a frame of the program has read it. Let go from here, a loaded
      // machine let a second frame read it (the next colour but one).
      window.tapped = null;
      navigator.getGamepads = () => {
        if (window.tapped === null) return [window.pad];
        const buttons = window.pad.buttons.slice();
        buttons[window.tapped] = {pressed: true, value: 1};
        window.tapped = null;
        return [{...window.pad, buttons}];
      };
      dispatchEvent(new Event('gamepadconnected'));
    });
    const press = (button, down) => page.evaluate(([button, down]) => {
      window.pad.buttons[button] = {pressed: down, value: down ? 1 : 0};
    }, [button, down]);
    const [right, south, start] = [15, 0, 9];
    await press(right, true);
    await waitFramesMore(page, 60);
    await press(right, false);
    await waitFramesMore(page, 2);
    await page.evaluate((button) => {
      window.tapped = button;
    }, south);
    await page.waitForFunction(() => window.tapped === null, null, {timeout: 5000, polling: 1});
    await waitFramesMore(page, 30);
    assertPaintedRightThenRed(await census(page, await savedPicture(page)), 'the controller');
    await press(start, true);
    await ended(page);
    assert.deepEqual(errors, []);
  },

  // A hidden page draws no frame and lets every key go; shown again, the toy goes on where it
  // was. (Headless Chromium hides no page: the page is told so as the browser tells it.)
  async hidden({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 10);
    await page.keyboard.down('ArrowRight');
    await waitFramesMore(page, 5);
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
      Object.defineProperty(
          document, 'visibilityState',
          {configurable: true, get: () => hidden ? 'hidden' : 'visible'});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(100);  // a frame on its way when the page was hidden
    const [frames, brush] =
        await page.evaluate(() => [window.spray.page.framesShown, window.spray.steer.brush()]);
    assert.equal(await page.evaluate(() => window.spray.keys.down[0x27]), 0, 'Right is still down');
    await page.waitForTimeout(700);
    assert.equal(
        await page.evaluate(() => window.spray.page.framesShown), frames, 'frames while hidden');
    await page.keyboard.up('ArrowRight');
    await setHidden(false);
    await waitFramesMore(page, 10);
    // Where it was: at most the frame on its way when the page was hidden is seen only now.
    const after = await page.evaluate(() => window.spray.steer.brush());
    assert.ok(
        Math.abs(after[0] - brush[0]) <= 1 && after[1] === brush[1],
        `the brush moved from ${brush} to ${after}`);
    assert.equal(await page.evaluate(() => window.spray.page.status), null);
    assert.deepEqual(errors, []);
  },

  // A first visit downloads each file once (the service worker keeps the copies the visit has
  // loaded; a later visit asks again with the validators: 304s, no body). Once visited, the page
  // loads and runs without the server, and starts again in place; and it does so at once with a
  // server that accepts every connection and never answers.
  async offline({page, url, errors, stopServer, server}) {
    await page.goto(url);
    await waitForFrames(page, 5);
    await page.waitForFunction(
        () => navigator.serviceWorker.controller !== null, null, {timeout: 5000});
    await page.waitForFunction(
        () => document.querySelector('link[rel=manifest]') !== null, null, {timeout: 5000});
    await page.reload();  // online: the service worker answers and refreshes in the background
    await waitForFrames(page, 5);
    await page.waitForTimeout(300);  // the refresh's requests
    const twice = [...server.sent].filter(([, times]) => times > 1);
    assert.deepEqual(twice, [], 'files downloaded more than once');
    for (const file of ['/', '/index.js', '/index.wasm', '/sw.js', '/unpack.js'])
      assert.equal(server.sent.get(file), 1, `${file} downloaded`);

    stopServer();
    await page.reload();
    await waitForFrames(page, 5);
    await endWithEscape(page);
    await page.getByRole('button', {name: 'Start again'}).click();
    await waitForFrames(page, 5);
    assert.equal(await page.evaluate(() => window.spray.page.status), null);

    const port = new URL(url).port;
    const held = [];
    const silent = createNetServer((socket) => held.push(socket));
    await new Promise((listening) => silent.listen(Number(port), '127.0.0.1', listening));
    try {
      const started = Date.now();
      await page.reload({timeout: 5000});
      await waitForFrames(page, 5, 5000);
      console.log(
          `web offline: loaded in ${Date.now() - started} ms from a server that never ` +
          `answers (${held.length} connections held)`);
    } finally {
      for (const socket of held) socket.destroy();
      silent.close();
    }
    // Only the service worker's look for a new version of itself may fail.
    assert.deepEqual(
        errors.filter((e) => !/sw\.js|ERR_CONNECTION_REFUSED|Failed to load/.test(e)), []);
  },

  // Every control is whole in the window and a tap at its centre reaches it, in every state (a
  // first visit's legend, playing, the legend asked for, a message, the end with a message), at
  // every window size from 320 x 256 to 3840 x 2160 and zoom from 100 to 400 % (a desktop's
  // 1280 x 1024 at 400 % is 320 x 256 at a ratio of 4). A first visit shows the legend beside or
  // below the picture where it leaves the picture most of its room; the legend asked for lies
  // beside the picture or over it, never over a control.
  async controls({page, url, errors}) {
    const session = await page.context().newCDPSession(page);
    const windows = [
      {width: 320, height: 256},
      {width: 320, height: 256, ratio: 4},
      {width: 640, height: 360, ratio: 2},
      {width: 360, height: 740, ratio: 3},
      {width: 390, height: 844, ratio: 3},
      {width: 844, height: 390, ratio: 3},
      {width: 768, height: 1024, ratio: 2},
      {width: 1024, height: 680},
      {width: 1280, height: 720},
      {width: 1280, height: 800},
      {width: 1350, height: 940},
      {width: 1920, height: 1080},
      {width: 3840, height: 2160},
      {width: 384, height: 900},
    ];
    const legendRoom = ['1280x800', '1024x680', '768x1024', '360x740', '844x390', '1280x720'];
    const states = [
      {name: 'a first visit', legend: 'first'},
      {name: 'playing', enter: () => pressForOneFrame(page, 'ArrowRight')},
      {name: 'the legend asked for', legend: 'asked', enter: () => page.keyboard.press('?')},
      {
        name: 'a message',
        enter: async () => {
          await page.keyboard.press('h');
          await dropFile(page, 'notes.png', Buffer.from('just some text\n'));
          await sharedText(page).waitFor({state: 'visible', timeout: 3000});
        }
      },
      {name: 'the end, with a message', ended: true, enter: () => endWithEscape(page)},
    ];
    await page.goto(url);
    await waitForFrames(page, 5);
    for (const state of states) {
      await state.enter?.();
      for (const w of windows) {
        const what = `${state.name}, ${w.width} x ${w.height} at ${w.ratio ?? 1}`;
        await emulateWindow(page, session, w);
        const buttons = await buttonsReached(page);
        const ids = buttons.map((b) => b.id);
        const expected = ['colour', 'save', 'end', 'open', 'share', 'help'];
        if (state.ended) expected.push('again');
        assert.deepEqual(ids, expected, `${what}: the buttons shown`);
        for (const b of buttons)
          assert.ok(b.reached && b.inside, `${what}: ${b.id} at ${b.box} out of reach`);
        for (const id of ['ended-text', 'shared']) {
          const text = await page.evaluate((id) => {
            const e = document.getElementById(id);
            if (e.closest('[hidden]')) return null;
            const r = e.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];
          }, id);
          if (text === null) continue;
          assert.ok(
              text[0] >= 0 && text[1] >= 0 && text[2] <= w.width + 0.5 && text[3] <= w.height + 0.5,
              `${what}: ${id} at ${text} leaves the window`);
        }
        const legend = await page.evaluate(() => {
          const e = document.getElementById('legend');
          const r = e.getBoundingClientRect();
          const p = document.getElementById('screen').getBoundingClientRect();
          const over = r.left < p.right && r.right > p.left && r.top < p.bottom && r.bottom > p.top;
          const shown = getComputedStyle(e).display !== 'none' &&
              getComputedStyle(e).visibility === 'visible';
          return {shown, over, expanded: document.getElementById('help').ariaExpanded};
        });
        assert.equal(legend.expanded, String(legend.shown), `${what}: the ? button's state`);
        if (state.legend === 'first' && legendRoom.includes(`${w.width}x${w.height}`))
          assert.ok(legend.shown, `${what}: no legend on a first visit`);
        if (state.legend === 'first') assert.ok(!legend.shown || !legend.over, what);
        if (state.legend === 'asked') assert.ok(legend.shown, `${what}: no legend asked for`);
        if (!state.legend) assert.ok(!legend.shown, `${what}: a legend not asked for`);
      }
    }
    assert.deepEqual(
        await page.evaluate(
            () => ['colour', 'end'].map((id) => document.getElementById(id).disabled)),
        [true, true], 'Colour and End after the end');
    await page.getByRole('button', {name: 'Start again'}).press('Enter');
    await waitForFrames(page, 2);
    assert.equal(
        await page.evaluate(() => document.activeElement.id), 'screen',
        'the focus after Start again');
    assert.deepEqual(
        await page.evaluate(
            () => ['colour', 'end'].map((id) => document.getElementById(id).disabled)),
        [false, false], 'Colour and End after Start again');
    assert.deepEqual(errors, []);
  },

  // Nothing moves while the page loads (Chromium's layout shifts, as Lighthouse counts them), on a
  // first and a later visit, in Lighthouse's desktop and phone windows.
  async shift({folder}) {
    const windows = [
      {viewport: {width: 1350, height: 940}, deviceScaleFactor: 1},
      {
        viewport: {width: 412, height: 823},
        deviceScaleFactor: 1.75,
        isMobile: true,
        hasTouch: true
      },
    ];
    for (const options of windows)
      for (const firstVisit of [true, false]) {
        const what = `${options.viewport.width} x ${options.viewport.height}, ` +
            (firstVisit ? 'a first visit' : 'a later visit');
        await inBrowser(folder, {...options, firstVisit}, async ({page, url, errors}) => {
          await page.addInitScript(() => {
            window.shifts = [];
            new PerformanceObserver(
                (list) => window.shifts.push(...list.getEntries().map(
                    (e) => ({value: e.value, sources: e.sources.map((s) => s.node?.id)}))))
                .observe({type: 'layout-shift', buffered: true});
          });
          await page.goto(url);
          await waitForFrames(page, 30);
          assert.deepEqual(await page.evaluate(() => window.shifts), [], `${what}: layout shifts`);
          assert.ok(await page.locator('#colour').isVisible(), `${what}: no controls shown`);
          assert.deepEqual(errors, []);
        });
      }
  },

  // A picture the program refuses (a recording not in its format), opened or dropped while
  // painting, is said so and leaves the painting as it is: the same program goes on, its picture
  // kept. A good one replaces the painting.
  async refused({page, url, errors}) {
    await paintRightwards(page, url);
    const before = await savedPicture(page);
    const frames = await page.evaluate(() => window.spray.page.framesShown);
    const ways = [
      {name: 'dropped', open: (bytes) => dropFile(page, 'other.png', bytes)},
      {
        name: 'opened',
        open: async (bytes) => {
          const [chooser] = await Promise.all([
            page.waitForEvent('filechooser'),
            page.getByRole('button', {name: 'Open a picture'}).click()
          ]);
          await chooser.setFiles({name: 'other.png', mimeType: 'image/png', buffer: bytes});
        }
      },
    ];
    for (const way of ways) {
      await page.evaluate(() => {
        document.getElementById('shared').hidden = true;
      });
      await way.open(pngWithRecording('hello\n'));
      await sharedText(page).waitFor({state: 'visible', timeout: 5000});
      assert.equal(
          await sharedText(page).textContent(),
          'other.png: its recording is not in spray\'s format', way.name);
      await waitFramesMore(page, 5);
      assert.ok(
          await page.evaluate((n) => window.spray.page.framesShown > n, frames),
          `${way.name}: the toy started again`);
      assert.equal(await page.evaluate(() => window.spray.page.status), null, way.name);
    }
    const after = await savedPicture(page);
    assert.ok(recordedFrames(after) > recordedFrames(before), 'the painting did not go on');
    const kept = await comparePng(page, before, after);
    assert.ok(kept.differing < 640 * 480 / 20, `the painting changed: ${JSON.stringify(kept)}`);
    // A good picture replaces it.
    await dropFile(page, 'before.png', before);
    await page.waitForFunction(() => window.spray.page.framesShown < 5, null, {timeout: 5000});
    await waitForFrames(page, recordedFrames(before) + 2, 20000);
    assert.deepEqual(errors, []);
  },

  // Leaving the page with paint made since the last save asks first; after a save, it does not.
  async unsaved({page, url, errors}) {
    const asked = [];
    const context = page.context();
    context.on('page', (opened) => opened.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.dismiss();
    }));
    page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.dismiss();
    });
    await page.goto(url);
    await waitForFrames(page, 5);
    await Promise.all([page.waitForEvent('close'), page.close({runBeforeUnload: true})]);
    assert.deepEqual(asked, [], 'asked before any paint');

    const second = await context.newPage();
    await second.goto(url);
    await waitForFrames(second, 5);
    await second.keyboard.down('ArrowRight');
    await waitFramesMore(second, 10);
    await second.keyboard.up('ArrowRight');
    await Promise.all([second.waitForEvent('dialog'), second.close({runBeforeUnload: true})]);
    assert.deepEqual(asked, ['beforeunload'], 'leaving with unsaved paint');
    await waitFramesMore(second, 2);  // stayed, as the leaving was dismissed
    await savedPicture(second);
    assert.equal(await second.evaluate(() => window.spray.page.unsaved), false, 'saved');
    await second.reload();
    await waitForFrames(second, 2);
    assert.deepEqual(asked, ['beforeunload'], 'asked after a save');
    assert.deepEqual(errors, []);
  },

  // axe-core finds nothing (WCAG 2.2 A and AA, its contrasts and best practices) in any of the
  // page's states, in a desktop window, dark and light, and a phone's.
  async axe({folder}) {
    const windows = [
      {viewport: {width: 1280, height: 800}},
      {viewport: {width: 1280, height: 800}, colorScheme: 'light'},
      {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    ];
    for (const options of windows) {
      await inBrowser(folder, {...options, firstVisit: true}, async ({page, url, errors}) => {
        assert.deepEqual(
            await axeStates(page, url), [],
            `${options.viewport.width} x ${options.viewport.height} ${options.colorScheme ?? ''}`);
        assert.deepEqual(errors, []);
      });
    }
  },

  // Served with the strict policy (no inline script or style, no eval but WebAssembly's), the
  // page runs, saves, ends and starts again without a console error.
  async strict({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 10);
    await savedPicture(page);
    await endWithEscape(page);
    await page.getByRole('button', {name: 'Start again'}).click();
    await waitForFrames(page, 5);
    assert.deepEqual(errors, []);
  },

  // Opened from a file, the page says how to serve it.
  async file({page, folder, errors}) {
    await page.goto('file://' + join(folder, 'index.html'));
    const notice = page.locator('#serve');
    await notice.waitFor({state: 'visible', timeout: 3000});
    assert.match(await notice.innerText(), /\.\/scripts\/web\.sh/);
    assert.deepEqual(errors, []);
  },

  // Keys count only while the page has the focus; losing it lets every key go; the toy's keys do
  // not scroll the page; Alt+Enter switches the browser's full screen.
  async keys({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 5);
    const keyDown = (vk) => page.evaluate((vk) => window.spray.page.keyDown(vk), vk);
    await page.keyboard.down('ArrowRight');
    assert.equal(await keyDown(VK_RIGHT), 1);
    await page.evaluate(() => dispatchEvent(new Event('blur')));
    assert.equal(await keyDown(VK_RIGHT), 0, 'Right stays down after the focus left');
    await page.keyboard.up('ArrowRight');
    await page.evaluate(() => {
      window.prevented = {};
      // Read after every listener has run.
      addEventListener('keydown', (e) => setTimeout(() => {
                                    window.prevented[e.code] = e.defaultPrevented;
                                  }));
    });
    const toyKeys = ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Space', 'KeyC'];
    for (const key of toyKeys) await page.keyboard.press(key === 'Space' ? ' ' : key);
    await page.waitForFunction((n) => Object.keys(window.prevented).length === n, toyKeys.length);
    const reached =
        Object.entries(await page.evaluate(() => window.prevented)).filter(([, p]) => !p);
    assert.deepEqual(reached, [], 'keys that reach the browser (and scroll the page)');
    await page.goto(url);
    await waitForFrames(page, 5);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, {timeout: 3000});
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null, null, {timeout: 3000});
    assert.deepEqual(errors, []);
  },

  // Escape ends the toy: the page keeps the picture, says so, and starts again on request.
  async end({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 20);
    await endWithEscape(page);
    assert.equal(await page.evaluate(() => window.spray.page.status), 0);
    const notice = page.locator('#ended');
    await notice.waitFor({state: 'visible', timeout: 3000});
    assert.match(await notice.innerText(), /ended/);
    const painted = async () => (await census(page)).grey;
    const before = await painted();
    assert.ok(before > 0, 'the picture is gone');
    await page.waitForTimeout(200);
    assert.equal(await painted(), before, 'the picture changed after the end');
    await page.getByRole('button', {name: 'Start again'}).click();
    await waitForFrames(page, 5);
    assert.equal(await page.evaluate(() => window.spray.page.status), null);
    await notice.waitFor({state: 'hidden', timeout: 3000});
    assert.deepEqual(errors, []);
  },

  // A saved picture dropped on a fresh page paints again to that picture (then the toy goes on
  // live: only the brush's 8 x 8 box sprays on); Share after the end gives a link that, opened
  // in a fresh page or in one that shows spray already, paints exactly the picture saved then. A
  // file or link that is no recording is said so in the page.
  async replay({page, url, errors}) {
    await paintRightwards(page, url);
    await page.keyboard.press('c');
    await page.keyboard.down('ArrowDown');
    await waitFramesMore(page, 20);
    await page.keyboard.up('ArrowDown');
    const first = await savedPicture(page);
    const frames = recordedFrames(first);
    assert.ok(frames > 50, `${frames} frames recorded`);

    await page.goto('about:blank');
    await page.goto(url);
    await waitForFrames(page, 5);
    await dropFile(page, 'first.png', first);
    await waitForFrames(page, frames + 5, 20000);
    const replayed = await comparePng(page, first, await canvasShot(page));
    assert.ok(replayed.differing <= 64, `the dropped picture: ${JSON.stringify(replayed)}`);

    await page.keyboard.down('Escape');
    await ended(page);
    await page.keyboard.up('Escape');
    const last = await savedPicture(page);
    assert.ok(recordedFrames(last) > frames, 'the replay went on live');
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const share = page.getByRole('button', {name: 'Share a link'});
    await share.click();
    await page.waitForFunction(() => window.spray.page.sharedLink !== null, null, {timeout: 5000});
    const link = await page.evaluate(() => window.spray.page.sharedLink);
    assert.ok(link.startsWith(url + '#replay='), link);
    assert.equal(await page.evaluate(() => location.href), link, 'the address is the link');
    // The page says whether the link was copied, as the browser let it or not.
    await page.waitForFunction(
        () => /copied\.$/.test(document.getElementById('shared').textContent));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link, 'copied');
    await page.evaluate(() => {
      navigator.clipboard.writeText = () =>
          Promise.reject(new DOMException('no', 'NotAllowedError'));
    });
    await share.click();
    await page.waitForFunction(
        () => /did not let the page copy it/.test(document.getElementById('shared').textContent),
        null, {timeout: 5000});

    await page.goto('about:blank');
    await page.goto(link);
    await ended(page);
    assert.equal(await page.evaluate(() => window.spray.page.status), 0);
    const linked = await comparePng(page, last, await canvasShot(page));
    assert.equal(linked.differing, 0, `the shared link: first difference at ${linked.first}`);

    // Opened in a tab that shows spray already, the link's painting replaces the one there.
    await page.goto(url);
    await waitForFrames(page, 5);
    await page.evaluate((hash) => {
      location.hash = hash;
    }, new URL(link).hash);
    await ended(page);
    const again = await comparePng(page, last, await canvasShot(page));
    assert.equal(
        again.differing, 0, `the link in the same tab: first difference at ${again.first}`);

    await page.goto('about:blank');
    await page.goto(url);
    await waitForFrames(page, 5);
    await dropFile(page, 'notes.png', Buffer.from('just some text\n'));
    await sharedText(page).waitFor({state: 'visible', timeout: 3000});
    assert.equal(await sharedText(page).textContent(), 'notes.png: it is not a PNG file');
    assert.equal(await page.evaluate(() => window.spray.page.status), null, 'the toy goes on');

    const notSpray = deflateSync(Buffer.from('hello\n')).toString('base64url');
    await page.goto('about:blank');
    await page.goto(url + '#replay=' + notSpray);
    await ended(page);
    assert.equal(
        await page.locator('#ended-text').textContent(),
        'The link: its recording is not in spray\'s format');
    assert.deepEqual(errors, []);
  },

  // The page takes a picture at each limit of what a recording may hold, and refuses one just
  // past it and an inflate bomb, with the desktop's reasons, the page's own checks (the text's
  // size) and the program's in the worker (frames, runs, sets of keys) alike.
  async limits({page, url, errors}) {
    for (const file of await limitFiles()) {
      await page.goto('about:blank');
      await page.goto(url);
      await waitForFrames(page, 5);
      // Far below any count, so that only the new program's frames (counted from 0) reach 10.
      await page.evaluate(() => {
        window.spray.page.framesShown = -1e9;
      });
      await dropFile(page, 'limit.png', file.png);
      if (file.reason === '') {
        // Replayed: the new program draws, and nothing is said.
        await page.waitForFunction(() => window.spray.page.framesShown > 10, null, {timeout: 10000});
        assert.equal(await sharedText(page).isVisible(), false, file.what);
        assert.equal(await page.evaluate(() => window.spray.page.status), null, file.what);
        continue;
      }
      await page.waitForFunction(
          () => !document.getElementById('shared').hidden || window.spray.page.status !== null,
          null, {timeout: 10000});
      const said = await sharedText(page).isVisible() ?
          await sharedText(page).textContent() :
          await page.locator('#ended-text').textContent();
      assert.equal(said, 'limit.png: ' + file.reason, file.what);
    }
    assert.deepEqual(errors, []);
  },

  // Ctrl+S and the Save button download the picture as a PNG named as the desktop names it,
  // while the toy goes on; once it has ended, the saved picture is the one on the screen. Each
  // carries the keys that made it, which replay to it.
  async save({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 20);
    const ways = [
      {name: 'Ctrl+S', save: () => page.keyboard.press('Control+s')},
      {name: 'the button', save: () => page.getByRole('button', {name: 'Save picture'}).click()},
      {name: 'Ctrl+S after the end', end: true, save: () => page.keyboard.press('Control+s')},
    ];
    for (const way of ways) {
      if (way.end) {
        await endWithEscape(page);
        await page.waitForTimeout(100);  // the last frame reaches the screen
      }
      const [download] =
          await Promise.all([page.waitForEvent('download', {timeout: 5000}), way.save()]);
      // Named by the local time of the save, as the desktop names it (the page's is UTC+05:30).
      const name = download.suggestedFilename();
      const stamp = name.match(/^spray-(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)(\d\d)(-\d+)?\.png$/);
      assert.ok(stamp, `${way.name}: ${name}`);
      const [year, month, day, hour, minute, second] = stamp.slice(1, 7).map(Number);
      const savedAt = Date.UTC(year, month - 1, day, hour, minute, second) - timeZoneOffsetMs;
      assert.ok(Math.abs(savedAt - Date.now()) < 10000, `${way.name}: ${name} is not the time now`);
      const png = readFileSync(await download.path());
      assert.equal(png.subarray(25, 26)[0], 3, `${way.name}: an indexed PNG`);  // IHDR colour type
      assertReplaysToItself(png, way.name);
      const result = await comparePng(page, png, await canvasShot(page));
      assert.deepEqual([result.width, result.height], [640, 480], way.name);
      if (way.end) {
        assert.equal(result.differing, 0, `${way.name}: first difference at ${result.first}`);
      } else {
        // The toy sprays on after the save: the screen differs from it by a few boxes at most.
        assert.ok(result.differing < 640 * 480 / 20, `${way.name}: ${result.differing} differ`);
        assert.equal(
            await page.evaluate(() => window.spray.page.status), null, 'saving ended the toy');
      }
    }
    assert.deepEqual(errors, []);
  },
};

const name = process.argv[2];
if (!checks[name]) {
  console.error(`usage: node web_test.mjs ${Object.keys(checks).join('|')}`);
  process.exit(2);
}
// A time zone that is not UTC, so that a saved picture's name shows whether it is local time.
const timeZoneOffsetMs = 5.5 * 3600 * 1000;
const strictPolicy = 'default-src \'self\'; script-src \'self\' \'wasm-unsafe-eval\'';
const browser = await openBrowser(
    process.env.WEB_DIR,
    {timezoneId: 'Asia/Kolkata', firstVisit: ['legend', 'controls'].includes(name)},
    name === 'strict' ? {'Content-Security-Policy': strictPolicy} : {});
try {
  await checks[name](browser);
  console.log(`web ${name}: passed`);
} catch (error) {
  console.error(`web ${name}: ${error.stack}`);
  process.exitCode = 1;
} finally {
  await browser.close();
}
