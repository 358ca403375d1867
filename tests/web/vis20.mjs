import {openBrowser, waitForFrames} from './browser.mjs';
const b = await openBrowser(process.env.WEB_DIR);
const {page, url} = b;
await page.goto(url);
await waitForFrames(page, 5);
console.log(await page.evaluate(() => document.visibilityState));
const s = await page.context().newCDPSession(page);
for (const attempt of ['newpage', 'lifecycle']) {
  try {
    if (attempt === 'newpage') {
      const p2 = await page.context().newPage();
      await p2.bringToFront();
      await page.waitForTimeout(300);
      console.log(attempt, await page.evaluate(() => document.visibilityState));
      await p2.close();
      await page.bringToFront();
    }
    if (attempt === 'lifecycle') {
      await s.send('Emulation.setIdleOverride', {isUserActive: false, isScreenUnlocked: false})
          .catch(e => console.log(e.message));
      console.log(attempt, await page.evaluate(() => document.visibilityState));
    }
  } catch (e) {
    console.log(attempt, e.message);
  }
}
await b.close();
