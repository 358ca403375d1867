// The page in Debian's Firefox ESR, headless, driven over WebDriver BiDi (puppeteer-core): it
// loads without a console error, its canvas on whole device pixels at a ratio of 1.25, the keys
// steer and paint, and Escape ends the toy. A smoke test
// beside the Chromium checks: node firefox_test.mjs, with WEB_DIR the built page's folder
// (scripts/web.sh --build) and FIREFOX the browser (else firefox-esr on PATH).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

import {serveFolder} from '../../scripts/serve-web.mjs';

// firefox-esr's place on PATH (puppeteer takes no bare name).
const firefoxPath = () =>
    execFileSync('sh', ['-c', 'command -v firefox-esr || command -v firefox'], {
      encoding: 'utf8'
    }).trim();

const server = await serveFolder(process.env.WEB_DIR, 0);
const profile = mkdtempSync(join(tmpdir(), 'spray-firefox-'));
const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.FIREFOX || firefoxPath(),
  headless: true,
  userDataDir: profile,
  // A pixel ratio of 1.25, in a window that leaves the picture a few device pixels of room above
  // and below (fewer than the 5 that make a whole number of CSS pixels at that ratio).
  defaultViewport: null,
  args: ['--width=1920', '--height=913'],
  extraPrefsFirefox: {'layout.css.devPixelsPerPx': '1.25'},
});
const errors = [];
try {
  const page = (await browser.pages())[0] || await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`http://localhost:${server.address().port}/`);
  const frames = (n) => page.waitForFunction(
      (n) => window.spray?.page?.framesShown >= n, {timeout: 15000, polling: 10}, n);
  await frames(10);
  // The canvas lies on whole CSS pixels that are whole device pixels too (Firefox blends its
  // edge rows otherwise), as many as the program draws.
  const shown = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {
      ratio: devicePixelRatio,
      box: [r.left, r.top, r.width, r.height],
      canvas: window.spray.page.canvasSize,
      drawn: window.spray.page.drawnSize
    };
  });
  const whole = (v) => Math.abs(v - Math.round(v)) < 0.01;
  assert.equal(shown.ratio, 1.25);
  assert.ok(
      shown.box.every((v) => whole(v) && whole(v * shown.ratio)), `the canvas at ${shown.box}`);
  assert.deepEqual(shown.drawn, shown.canvas);
  assert.deepEqual(shown.box.slice(2).map((v) => Math.round(v * shown.ratio)), shown.canvas);
  await page.keyboard.down('ArrowRight');
  const from = await page.evaluate(() => window.spray.page.framesShown);
  await frames(from + 30);
  await page.keyboard.up('ArrowRight');
  const brush = await page.evaluate(() => window.spray.steer.brush());
  assert.ok(brush && brush[0] >= 320 + 20, `Right moved the brush only to ${brush}`);
  await page.keyboard.down('Escape');
  await page.waitForFunction(() => window.spray.page.status === 0, {timeout: 10000, polling: 10});
  await page.keyboard.up('Escape');
  assert.deepEqual(errors, []);
  console.log('web firefox: passed');
} catch (error) {
  console.error(`web firefox: ${error.stack}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
  server.closeAllConnections();
  rmSync(profile, {recursive: true, force: true});
}
