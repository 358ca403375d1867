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
//   floor_*                  the same two for a page that only puts an 8 x 8 box on a 640 x 480
//                            canvas every 14 ms, written here: what any such page costs
import {mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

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

// The CPU time (s) of every Web Worker thread on the machine: Chromium names a dedicated worker's
// thread "DedicatedWorker thread" (15 characters of it in comm).
function workerSeconds() {
  let ns = 0;
  const read = (path) => {
    try {
      return readFileSync(path, 'utf8');
    } catch {
      return '';  // gone meanwhile, or not ours to read
    }
  };
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks)
      if (read(`/proc/${pid}/task/${tid}/comm`).startsWith('DedicatedWorker'))
        ns += Number(read(`/proc/${pid}/task/${tid}/schedstat`).split(' ')[0] || 0);
  }
  return ns / 1e9;
}

// Main-thread, script and worker time per frame (µs), and the frame period (ms), while the page
// runs on its own for `seconds`.
async function perFrame(page, session) {
  const sample = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    const value = (name) => metrics.find((m) => m.name === name).value;
    return [
      value('TaskDuration'), value('ScriptDuration'), workerSeconds(),
      await page.evaluate(() => window.spray.page.framesShown), performance.now()
    ];
  };
  const [task0, script0, worker0, frames0, time0] = await sample();
  await page.waitForTimeout(seconds * 1000);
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

  await session.send('Performance.enable');
  await page.goto(url);
  await waitForFrames(page, 30);
  const [taskNoKey, scriptNoKey, period, workerNoKey] = await perFrame(page, session);
  await page.keyboard.down('ArrowRight');
  const [taskRight, scriptRight, , workerRight] = await perFrame(page, session);
  await page.keyboard.up('ArrowRight');
  console.log(`main_thread_us_nokey ${taskNoKey}\nscript_us_nokey ${scriptNoKey}`);
  console.log(`frame_period_ms_nokey ${period}`);
  console.log(`main_thread_us_right ${taskRight}\nscript_us_right ${scriptRight}`);
  console.log(`worker_us_nokey ${workerNoKey}\nworker_us_right ${workerRight}`);
  if (browser.errors.length) throw new Error(`the page reported: ${browser.errors.join('; ')}`);
} finally {
  await browser.close();
}

const floorFolder = mkdtempSync(join(tmpdir(), 'spray-floor-'));
writeFileSync(join(floorFolder, 'index.html'), floorPage);
const floor = await openBrowser(floorFolder);
try {
  const session = await floor.page.context().newCDPSession(floor.page);
  await session.send('Performance.enable');
  await floor.page.goto(floor.url);
  await waitForFrames(floor.page, 30);
  const [task, script] = await perFrame(floor.page, session);
  console.log(`floor_main_thread_us ${task}\nfloor_script_us ${script}`);
} finally {
  await floor.close();
  rmSync(floorFolder, {recursive: true, force: true});
}
