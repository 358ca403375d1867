// The page in the system's headless Chromium, measured from outside the program:
//   node bench/web_bench.mjs WEB_DIR [LOADS] [SECONDS]
// Prints "name value" lines:
//   first_frame_cold_ms      navigation start to the first frame put, fresh profile, first load
//   first_frame_median_ms    the same, median of LOADS loads with the HTTP cache off
//   wasm_js_kb               index.wasm + index.js, uncompressed (KB = 1000 bytes)
//   html_kb                  index.html
//   main_thread_us_*         the page's main-thread busy time per frame over SECONDS of spraying,
//                            with no key (nokey) and with Right held (right): all of it
//                            (Chromium's TaskDuration: script, style, layout, paint, timers)
//   script_us_*              of that, the time in script: the page's code (the program runs in
//                            a worker)
//   worker_us_*              the worker's thread's CPU time per frame over the same time (the
//                            program, its canvas's drawing and commits), read from Linux's
//                            schedstat of every thread named DedicatedWorker
//   frame_period_ms_nokey    the time between frames (the 14 ms pause through setTimeout)
//   page_kb_gzip             every file of the page's folder, each gzipped (level 9), in all
//   main_thread_us_touch     main-thread time per frame while a moving finger steers the brush (a
//                            phone's window, a touch event every 16 ms), and script_us_touch of
//                            it; main_thread_us_touch_held the same with the finger held still
//   hidden_core_percent      the page's renderer process, all its threads, over SECONDS while the
//                            page is hidden (as the browser tells a page: headless Chromium hides
//                            none), in % of one core; visible_core_percent the same while shown
//   floor_*                  the same two for a page that only puts an 8 x 8 box on a 640 x 480
//                            canvas every 14 ms, written here: what any such page costs
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {openBrowser, waitForFrames} from '../tests/web/browser.mjs';

const [folder, loadsText = '10', secondsText = '3'] = process.argv.slice(2);
const loads = Number(loadsText);
const seconds = Number(secondsText);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function firstFrame(page, url) {
  await page.goto(url);
  await waitForFrames(page, 1);
  return page.evaluate(() => window.spray.page.firstFrameMs);
}

const read = (path) => {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';  // gone meanwhile, or not ours to read
  }
};

// The processes of the browser whose command line names `profile`, and all their descendants:
// this benchmark's browser alone, whatever else runs on the machine.
function browserProcesses(profile) {
  const parentOf = new Map();
  let root = null;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    const parent = read(`/proc/${pid}/status`).match(/^PPid:\s*(\d+)/m);
    if (parent) parentOf.set(pid, parent[1]);
    if (root === null && read(`/proc/${pid}/cmdline`).includes(profile)) root = pid;
  }
  const ours = new Set(root ? [root] : []);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parentOf)
      if (!ours.has(pid) && ours.has(parent)) {
        ours.add(pid);
        grown = true;
      }
  }
  return [...ours];
}

// The CPU time (s) of the browser's threads whose name starts with `prefix` (all of them for '').
// Chromium names a dedicated worker's thread "DedicatedWorker thread" (15 characters in comm).
function threadSeconds(profile, prefix) {
  let ns = 0;
  for (const pid of browserProcesses(profile)) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks)
      if (read(`/proc/${pid}/task/${tid}/comm`).startsWith(prefix))
        ns += Number(read(`/proc/${pid}/task/${tid}/schedstat`).split(' ')[0] || 0);
  }
  return ns / 1e9;
}
const workerSeconds = (profile) => threadSeconds(profile, 'DedicatedWorker');

// The CPU time (s) of the renderer that runs the page's worker, all its threads.
function rendererSeconds(profile) {
  let ns = 0;
  for (const pid of browserProcesses(profile)) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    if (!tasks.some((tid) => read(`/proc/${pid}/task/${tid}/comm`).startsWith('DedicatedWorker')))
      continue;
    for (const tid of tasks)
      ns += Number(read(`/proc/${pid}/task/${tid}/schedstat`).split(' ')[0] || 0);
  }
  return ns / 1e9;
}

// The page's renderer's share of one core (%) over `seconds`.
async function corePercent(page, profile) {
  const [cpu0, time0] = [rendererSeconds(profile), performance.now()];
  await page.waitForTimeout(seconds * 1000);
  const [cpu1, time1] = [rendererSeconds(profile), performance.now()];
  return ((cpu1 - cpu0) * 1e5 / (time1 - time0)).toFixed(2);
}

// Tells the page it is hidden or shown, as the browser does.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
  Object.defineProperty(
      document, 'visibilityState', {configurable: true, get: () => hidden ? 'hidden' : 'visible'});
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Main-thread, script and worker time per frame (µs), and the frame period (ms), while the page
// runs for `seconds` (with `during` running meanwhile, when given).
async function perFrame(page, session, profile, during = null) {
  const sample = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    const value = (name) => metrics.find((m) => m.name === name).value;
    return [
      value('TaskDuration'), value('ScriptDuration'), workerSeconds(profile),
      await page.evaluate(() => window.spray.page.framesShown), performance.now()
    ];
  };
  const [task0, script0, worker0, frames0, time0] = await sample();
  await (during ? during(seconds * 1000) : page.waitForTimeout(seconds * 1000));
  const [task1, script1, worker1, frames1, time1] = await sample();
  const frames = frames1 - frames0;
  const us = (a, b) => ((b - a) * 1e6 / frames).toFixed(1);
  return [
    us(task0, task1), us(script0, script1), ((time1 - time0) / frames).toFixed(2),
    us(worker0, worker1)
  ];
}

const floorPage = `<!doctype html><html><head><link rel="icon" href="data:,"></head>
<body style="margin:0;background:#000"><canvas id="screen" width="640" height="480"></canvas><script>
const context = document.getElementById('screen').getContext('2d', {alpha: false});
const box = new ImageData(new Uint8ClampedArray(8 * 8 * 4).fill(255), 8, 8);
window.spray = {page: {framesShown: 0}};
(function frame() {
  context.putImageData(box, 316 + window.spray.page.framesShown % 8, 236);
  ++window.spray.page.framesShown;
  setTimeout(frame, 14);
})();
</script></body></html>`;

const browser = await openBrowser(folder);
const {page, url} = browser;
try {
  const session = await page.context().newCDPSession(page);
  const cold = await firstFrame(page, url);
  await session.send('Network.setCacheDisabled', {cacheDisabled: true});
  const times = [];
  for (let i = 0; i < loads; ++i) times.push(await firstFrame(page, url));
  console.log(`first_frame_cold_ms ${cold.toFixed(1)}`);
  console.log(`first_frame_median_ms ${median(times).toFixed(1)}`);

  const size = (name) => statSync(join(folder, name)).size;
  console.log(`wasm_js_kb ${((size('index.wasm') + size('index.js')) / 1000).toFixed(1)}`);
  console.log(`html_kb ${(size('index.html') / 1000).toFixed(1)}`);
  const gzipped = readdirSync(folder).reduce(
      (sum, name) => sum + gzipSync(readFileSync(join(folder, name)), {level: 9}).length, 0);
  console.log(`page_kb_gzip ${(gzipped / 1000).toFixed(1)}`);

  await session.send('Performance.enable');
  await page.goto(url);
  await waitForFrames(page, 30);
  const [taskNoKey, scriptNoKey, period, workerNoKey] =
      await perFrame(page, session, browser.profile);
  await page.keyboard.down('ArrowRight');
  const [taskRight, scriptRight, , workerRight] = await perFrame(page, session, browser.profile);
  await page.keyboard.up('ArrowRight');
  console.log(`main_thread_us_nokey ${taskNoKey}\nscript_us_nokey ${scriptNoKey}`);
  console.log(`frame_period_ms_nokey ${period}`);
  console.log(`main_thread_us_right ${taskRight}\nscript_us_right ${scriptRight}`);
  console.log(`worker_us_nokey ${workerNoKey}\nworker_us_right ${workerRight}`);

  console.log(`visible_core_percent ${await corePercent(page, browser.profile)}`);
  await setHidden(page, true);
  await page.waitForTimeout(200);
  console.log(`hidden_core_percent ${await corePercent(page, browser.profile)}`);
  await setHidden(page, false);
  if (browser.errors.length) throw new Error(`the page reported: ${browser.errors.join('; ')}`);
} finally {
  await browser.close();
}

// Steering by touch on a phone's window: a finger held right of the brush, moving a little every
// 16 ms, so that the brush is steered all the time.
const phone = await openBrowser(
    folder,
    {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
try {
  const {page, url} = phone;
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  await page.goto(url);
  await waitForFrames(page, 30);
  const r = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  const at = (x, y) => [{x: r.left + r.width * x / 640, y: r.top + r.height * y / 480, id: 1}];
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(620, 240)});
  // Held still first (steering all the while: the brush is 290 pixels away), then moving.
  const [held] = await perFrame(page, session, phone.profile);
  const steer = async (ms) => {
    for (const end = performance.now() + ms; performance.now() < end;) {
      const t = performance.now() / 1000;
      await session.send(
          'Input.dispatchTouchEvent',
          {type: 'touchMove', touchPoints: at(620, 240 + 100 * Math.sin(t))});
      await new Promise((done) => setTimeout(done, 16));
    }
  };
  const [task, script] = await perFrame(page, session, phone.profile, steer);
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  console.log(`main_thread_us_touch_held ${held}`);
  console.log(`main_thread_us_touch ${task}\nscript_us_touch ${script}`);
  if (phone.errors.length) throw new Error(`the page reported: ${phone.errors.join('; ')}`);
} finally {
  await phone.close();
}

const floorFolder = mkdtempSync(join(tmpdir(), 'spray-floor-'));
writeFileSync(join(floorFolder, 'index.html'), floorPage);
const floor = await openBrowser(floorFolder);
try {
  const session = await floor.page.context().newCDPSession(floor.page);
  await session.send('Performance.enable');
  await floor.page.goto(floor.url);
  await waitForFrames(floor.page, 30);
  const [task, script] = await perFrame(floor.page, session, floor.profile);
  console.log(`floor_main_thread_us ${task}\nfloor_script_us ${script}`);
} finally {
  await floor.close();
  rmSync(floorFolder, {recursive: true, force: true});
}
