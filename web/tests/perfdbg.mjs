import { drive, launchChromium, openGame, startContentServer } from './harness.mjs';
const server = await startContentServer();
const browser = await launchChromium();
for (const vp of [{ width: 1280, height: 720 }, { width: 320, height: 180 }]) {
  const context = await browser.newContext({ viewport: vp });
  const page = await openGame(context, server.base, '?drive&seed=7&scene=Loading&set=storage.prefs_path=/tmp/b.sqlite3&set=online.offline=true');
  await drive(page, { op: 'step', frames: 200 });
  const t0 = Date.now();
  await drive(page, { op: 'step', frames: 30 });
  const t1 = Date.now();
  await page.evaluate(() => { const g = document.getElementById('canvas').getContext('webgl2'); });
  console.log(vp.width, 'ms per step frame', (t1 - t0) / 30);
  await context.close();
}
await browser.close(); server.stop();
