// Browser tests of the toy's page: node web_test.mjs CHECK, with WEB_DIR the built page's folder
// (scripts/web.sh --build) and REFERENCE the headless reference tool (web_reference). Each check
// runs the real page in the system's headless Chromium and presses real keys there.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {canvasShot, comparePng, openBrowser, waitForFrames} from './browser.mjs';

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

// Counts the shown canvas's pixels by colour kind and where they lie.
async function census(page) {
  const shot = Buffer.from(await canvasShot(page)).toString('base64');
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

const checks = {
  // The page loads without a console error and lays the canvas out by whole device pixels,
  // centred, for each window size and pixel ratio.
  async loads({page, url, errors}) {
    await page.goto(url);
    await waitForFrames(page, 5);
    assert.deepEqual(errors, []);
    assert.deepEqual(await page.evaluate(() => window.spray.page.pictureSize()), [640, 480]);
    const session = await page.context().newCDPSession(page);
    const layouts = [
      // window (CSS pixels), device pixel ratio -> the picture's size in device pixels
      {width: 1280, height: 720, ratio: 1, device: [640, 480]},
      {width: 1920, height: 1080, ratio: 1, device: [1280, 960]},
      {width: 1280, height: 720, ratio: 2, device: [1920, 1440]},
      {width: 800, height: 600, ratio: 1.5, device: [640, 480]},
      {width: 1000, height: 800, ratio: 1.5, device: [1280, 960]},
      {width: 400, height: 400, ratio: 1, device: [400, 300]},  // too small: shrunk, same shape
    ];
    for (const l of layouts) {
      await session.send(
          'Emulation.setDeviceMetricsOverride',
          {width: l.width, height: l.height, deviceScaleFactor: l.ratio, mobile: false});
      const box =
          await page
              .waitForFunction(
                  (l) => {
                    const r = document.getElementById('screen').getBoundingClientRect();
                    const device = [Math.round(r.width * l.ratio), Math.round(r.height * l.ratio)];
                    return device[0] === l.device[0] && device[1] === l.device[1] && {
                      left: r.left,
                      top: r.top,
                      right: innerWidth - r.right,
                      bottom: innerHeight - r.bottom
                    };
                  },
                  l, {timeout: 3000})
              .then((h) => h.jsonValue())
              .catch(() => null);
      assert.ok(
          box,
          `window ${l.width} x ${l.height} at ${l.ratio}: the picture is not ` +
              `${l.device.join(' x ')} device pixels`);
      assert.ok(
          Math.abs(box.left - box.right) <= 1 && Math.abs(box.top - box.bottom) <= 1,
          `window ${l.width} x ${l.height} at ${l.ratio}: not centred: ${JSON.stringify(box)}`);
    }
    assert.equal(
        await page.evaluate(
            () => getComputedStyle(document.getElementById('screen')).imageRendering),
        'pixelated');
    assert.deepEqual(errors, []);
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
    const seen = await census(page);
    assert.ok(seen.grey > 0 && seen.red > 0, JSON.stringify(seen));
    assert.equal(seen.other, 0, `only grey and red: ${JSON.stringify(seen)}`);
    assert.ok(seen.greyMaxX >= 320 + 50, `grey sprayed rightwards: ${JSON.stringify(seen)}`);
    assert.ok(seen.redMinX >= 320 + 50, `red right of the start: ${JSON.stringify(seen)}`);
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

  // Ctrl+S and the Save button download the picture as a PNG named as the desktop names it,
  // while the toy goes on; once it has ended, the saved picture is the one on the screen.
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
const browser = await openBrowser(process.env.WEB_DIR, {timezoneId: 'Asia/Kolkata'});
try {
  await checks[name](browser);
  console.log(`web ${name}: passed`);
} catch (error) {
  console.error(`web ${name}: ${error.stack}`);
  process.exitCode = 1;
} finally {
  await browser.close();
}
