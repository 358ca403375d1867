// Lighthouse and axe-core, as installed in this folder (npm ci), for the page's audit
// (bench/web_audit.mjs) and the browser tests.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';

import {waitForFrames} from './browser.mjs';

export {default as lighthouse} from 'lighthouse';
export {default as desktopConfig} from 'lighthouse/core/config/desktop-config.js';

// axe-core's script, to add to a page.
const axeSource = () =>
    readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's violations (WCAG 2.2 A and AA, and its best practices) in the page's states, one
// after the other in `page` (a first visit): its legend, playing, the legend asked for, a
// message, the end. Each as "rule (nodes) in state".
export async function axeStates(page, url) {
  await page.goto(url);
  await waitForFrames(page, 5);
  const states = [
    ['a first visit', async () => {}],
    ['playing', () => page.keyboard.press('ArrowRight')],
    ['the legend asked for', () => page.keyboard.press('h')],
    [
      'a message', () => page.evaluate(() => {
        const transfer = new DataTransfer();
        transfer.items.add(new File(['no picture'], 'notes.png', {type: 'image/png'}));
        document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
      })
    ],
    ['the end', () => page.keyboard.press('Escape')],
  ];
  await page.addScriptTag({content: axeSource()});
  const found = [];
  for (const [name, enter] of states) {
    await enter();
    await page.waitForTimeout(300);  // the legend's fading in, the end's notice
    const violations = await page.evaluate(async () => {
      const result = await window.axe.run(document, {
        runOnly: {
          type: 'tag',
          values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice']
        }
      });
      return result.violations.map((v) => `${v.id} (${v.nodes.length})`);
    });
    found.push(...violations.map((v) => `${v} in ${name}`));
  }
  return found;
}
