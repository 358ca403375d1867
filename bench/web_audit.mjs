// The page audited from outside, served compressed by scripts/serve-web.mjs, in the system's
// headless Chromium:
//   node bench/web_audit.mjs WEB_DIR [RUNS]
// Prints "name value" lines:
//   lighthouse_{mobile,desktop}_{performance,accessibility,best_practices,seo}
//                            Lighthouse 12's scores (0-100), the median of RUNS runs (3), each in
//                            a fresh profile (a first visit), with its own throttling: a phone on
//                            a slow 4G network with a 4 times slower processor, or a desktop
//   lighthouse_{mobile,desktop}_cls, _fcp_ms, _lcp_ms, _tbt_ms  of the same runs
//   axe_violations           axe-core's violations (WCAG 2.2 A and AA, and its best practices)
//                            in the page's states: a first visit's legend, playing, the legend
//                            asked for, a message, the end; axe_violation_ids names them
//   drop_longest_task_ms     the longest main-thread task (Chromium's long tasks: 50 ms and more,
//                            else 0) from dropping a 50 MB picture of spray on the page until the
//                            painting it holds has started
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {serveFolder} from '../scripts/serve-web.mjs';
import {axeStates, desktopConfig, lighthouse} from '../tests/web/audit_tools.mjs';
import {chromiumPath, openBrowser, waitForFrames} from '../tests/web/browser.mjs';

const [folder, runsText = '3'] = process.argv.slice(2);
const runs = Number(runsText);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const freePort = () => new Promise((resolve) => {
  const probe = createServer();
  probe.listen(0, '127.0.0.1', () => {
    const {port} = probe.address();
    probe.close(() => resolve(port));
  });
});

// A headless Chromium with a fresh profile that Lighthouse drives over its debugging port.
async function withChromium(run) {
  const port = await freePort();
  const profile = mkdtempSync(join(tmpdir(), 'spray-lighthouse-'));
  const args = [
    '--headless=new', `--remote-debugging-port=${port}`, `--user-data-dir=${profile}`,
    '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', 'about:blank'
  ];
  if (process.getuid() === 0) args.unshift('--no-sandbox');  // the sandbox cannot run as root
  const browser = spawn(chromiumPath(), args, {stdio: 'ignore'});
  try {
    for (const deadline = Date.now() + 15000;;) {
      try {
        await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
        break;
      } catch (error) {
        if (Date.now() > deadline) throw new Error(`chromium did not start: ${error.message}`);
        await new Promise((done) => setTimeout(done, 100));
      }
    }
    return await run(port);
  } finally {
    browser.kill();
    await new Promise((done) => browser.once('exit', done));
    rmSync(profile, {recursive: true, force: true});
  }
}

async function lighthouseRuns(url, form) {
  const results = [];
  for (let i = 0; i < runs; ++i)
    results.push(await withChromium(async (port) => {
      const flags = {port, output: 'json', logLevel: 'error'};
      const config = form === 'desktop' ? desktopConfig : undefined;
      const {lhr} = await lighthouse(url, flags, config);
      if (lhr.runtimeError) throw new Error(`lighthouse: ${lhr.runtimeError.message}`);
      const score = (id) => Math.round(lhr.categories[id].score * 100);
      const audit = (id) => lhr.audits[id].numericValue;
      const failing =
          Object.values(lhr.audits)
              .filter(
                  (a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
                      a.scoreDisplayMode !== 'notApplicable')
              .map((a) => a.id);
      return {
        performance: score('performance'),
        accessibility: score('accessibility'),
        best_practices: score('best-practices'),
        seo: score('seo'),
        cls: audit('cumulative-layout-shift'),
        fcp_ms: audit('first-contentful-paint'),
        lcp_ms: audit('largest-contentful-paint'),
        tbt_ms: audit('total-blocking-time'),
        failing
      };
    }));
  for (const key of Object.keys(results[0]).filter((k) => k !== 'failing')) {
    const value = median(results.map((r) => r[key]));
    console.log(
        `lighthouse_${form}_${key} ${key === 'cls' ? value.toFixed(3) : Math.round(value)}`);
  }
  const failing = [...new Set(results.flatMap((r) => r.failing))];
  console.log(`lighthouse_${form}_audits_below_full ${failing.join(',') || '-'}`);
}

// axe-core in the page's states, one after the other in one page of a first visit.
async function axe() {
  const browser =
      await openBrowser(folder, {viewport: {width: 1280, height: 800}, firstVisit: true});
  try {
    const found = await axeStates(browser.page, browser.url);
    console.log(`axe_violations ${found.length}`);
    console.log(`axe_violation_ids ${found.join('; ') || '-'}`);
  } finally {
    await browser.close();
  }
}

// A 50 MB picture of spray dropped on the page: the painting saved a moment before, with a
// 50 MB chunk of its own (a private one, which readers pass over) before its recording.
async function dropLargePicture() {
  const browser = await openBrowser(folder, {viewport: {width: 1280, height: 800}});
  const {page, url} = browser;
  try {
    await page.goto(url);
    await waitForFrames(page, 5);
    await page.keyboard.down('ArrowRight');
    await waitForFrames(page, 40);
    await page.keyboard.up('ArrowRight');
    const [download] = await Promise.all([
      page.waitForEvent('download', {timeout: 5000}),
      page.evaluate(() => document.getElementById('save').click())
    ]);
    const saved = readFileSync(await download.path());
    // The large file is made in the page (sending 50 MB into it would take long): the saved PNG
    // with the chunk inserted after its header.
    await page.evaluate(async (saved64) => {
      const png = Uint8Array.from(atob(saved64), (c) => c.charCodeAt(0));
      const headerEnd = 8 + 12 + 13;
      const size = 50 * 1000 * 1000;
      const chunk = new Uint8Array(12 + size);
      const view = new DataView(chunk.buffer);
      view.setUint32(0, size);
      chunk.set([0x73, 0x70, 0x52, 0x79], 4);  // spRy: ancillary, private
      for (let i = 8; i < 8 + size; i += 4096) chunk[i] = i & 0xff;
      view.setUint32(8 + size, window.spray.save.crc32(chunk.subarray(4, 8 + size)));
      window.largeFile = new File(
          [png.subarray(0, headerEnd), chunk, png.subarray(headerEnd)], 'large.png',
          {type: 'image/png'});
      window.longTasks = [];
      new PerformanceObserver((list) => window.longTasks.push(...list.getEntries())).observe({
        type: 'longtask'
      });
    }, saved.toString('base64'));
    await page.waitForTimeout(500);  // the making's own tasks are over
    await page.evaluate(() => {
      window.longTasks = [];
      const transfer = new DataTransfer();
      transfer.items.add(window.largeFile);
      document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
    });
    await page.waitForFunction(() => window.spray.page.framesShown < 3, null, {timeout: 30000});
    await waitForFrames(page, 20, 30000);
    const longest =
        await page.evaluate(() => Math.max(0, ...window.longTasks.map((task) => task.duration)));
    const shown = await page.locator('#shared').isVisible();
    if (shown)
      throw new Error(
          `the large picture was refused: ${await page.locator('#shared').textContent()}`);
    console.log(`drop_longest_task_ms ${Math.round(longest)}`);
  } finally {
    await browser.close();
  }
}

const server = await serveFolder(folder, 0);
const url = `http://localhost:${server.address().port}/`;
try {
  console.log(`chromium ${execFileSync(chromiumPath(), ['--version'], {encoding: 'utf8'}).trim()}`);
  await lighthouseRuns(url, 'mobile');
  await lighthouseRuns(url, 'desktop');
} finally {
  server.close();
  server.closeAllConnections();
}
await axe();
await dropLargePicture();
