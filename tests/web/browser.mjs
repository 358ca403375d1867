// The system's Chromium, headless, driven by playwright-core, with the built page served from a
// folder on localhost. Shared by the browser tests and the benchmarks.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {chromium} from 'playwright-core';

import {serveFolder} from '../../scripts/serve-web.mjs';

// CHROMIUM names the browser; else the first of Debian's names on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not on PATH: try the next name
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to the browser)');
}

// A window in which the page shows the picture at its own size (640 x 480) beside the controls,
// on a later visit (no legend), while the toy runs and once it has ended: the end notice takes
// a wider strip than the column of buttons.
export const besideRoom = 200;
export const ownSizeWindow = {
  width: 640 + besideRoom,
  height: 480
};

// The page folder served (with `headers` on every file), a fresh browser profile, and a page in
// ownSizeWindow (`options` adds to the browser context's, e.g. its timezoneId). The page is told
// its legend has been seen (a later visit) unless options.firstVisit. `errors` collects
// every console error and uncaught exception of the page; stopServer() stops serving, also on the
// connections the browser keeps open. `profile` is the browser's profile folder, which its
// command line names.
export async function openBrowser(folder, {firstVisit = false, ...options} = {}, headers = {}) {
  const server = await serveFolder(folder, 0, headers);
  const profile = mkdtempSync(join(tmpdir(), 'spray-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // the sandbox cannot run as root
    args: [
      '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run'
    ],
    viewport: ownSizeWindow,
    acceptDownloads: true,
    ...options,
  });
  if (!firstVisit)
    await context.addInitScript(() => {
      try {
        localStorage.setItem('spray legend seen', '1');
      } catch {
        // a page without storage (about:blank)
      }
    });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  const url = `http://localhost:${server.address().port}/`;
  const stopServer = () => {
    server.close();
    server.closeAllConnections();
  };
  const close = async () => {
    await context.close();
    stopServer();
    rmSync(profile, {recursive: true, force: true});
  };
  return {page, url, errors, close, stopServer, folder, profile, server};
}

// Waits until the toy has put `frames` frames on the canvas.
export function waitForFrames(page, frames, timeout = 10000) {
  return page.waitForFunction(
      (n) => window.spray?.page?.framesShown >= n, frames, {timeout, polling: 5});
}

// The canvas as shown: a screenshot of its element (PNG bytes). The program draws from a worker
// into the canvas's OffscreenCanvas, which the page cannot read back; at a device pixel ratio of 1
// and in ownSizeWindow the picture is shown at its own size, one screen pixel per pixel.
export function canvasShot(page) {
  return page.locator('#screen').screenshot({animations: 'disabled', scale: 'device'});
}

// Compares two PNGs (bytes), e.g. a saved picture and canvasShot's: {width, height, shotWidth,
// shotHeight, differing, first} where `first` is the first differing pixel's place.
export function comparePng(page, png, shot) {
  return page.evaluate(async ([a64, b64]) => {
    const decode = async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const drawn = new OffscreenCanvas(image.width, image.height).getContext('2d');
      drawn.drawImage(image, 0, 0);
      return drawn.getImageData(0, 0, image.width, image.height);
    };
    const [pictureImage, shotImage] = [await decode(a64), await decode(b64)];
    const a = pictureImage.data, b = shotImage.data;
    let differing = 0, first = null;
    if (a.length === b.length)
      for (let i = 0; i < a.length; i += 4)
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] ||
            a[i + 3] !== b[i + 3]) {
          if (first === null)
            first = [(i / 4) % pictureImage.width, Math.floor(i / 4 / pictureImage.width)];
          ++differing;
        }
    return {
      width: pictureImage.width,
      height: pictureImage.height,
      shotWidth: shotImage.width,
      shotHeight: shotImage.height,
      differing,
      first
    };
  }, [Buffer.from(png).toString('base64'), Buffer.from(shot).toString('base64')]);
}
