// Frame times of level 1-1 in headless Chromium at 1280 x 720 (WebGL 2 drawn as the tests draw it):
// the page's painting intervals (what a player sees: the browser asks for a frame
// every 16.7 ms and a frame that takes longer shows as a longer interval) and the
// game's own time to run and draw each frame, and the processor time Chromium's GPU
// process (WebGL's drawing and the compositor) spends a frame. Minimum and median of
// REPEATS runs of FRAMES frames each, the gas held.
//   node web/bench/frame-time.mjs [FRAMES [REPEATS]]
// BENCH_QUERY adds to the page's address, e.g. BENCH_QUERY='&set=render.quality=medium' (drawn in
// software, the page starts with the low look); VELMARSH_WEB_BUILD_DIR serves another build's page.
import { drive, launchChromium, openGame, startContentServer, waitForScene } from '../tests/harness.mjs';

const frames = Number(process.argv[2] || 600);
const repeats = Number(process.argv[3] || 3);
const extra = process.env.BENCH_QUERY || '';
const server = await startContentServer();
const browser = await launchChromium();
const cdp = await browser.newBrowserCDPSession();
// The processor seconds Chromium's GPU process has used so far.
const gpuSeconds = async () => {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'GPU').reduce((sum, p) => sum + p.cpuTime, 0);
};
const medians = [];
try {
  for (let run = 0; run < repeats; ++run) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await openGame(context, server.base,
      '?seed=7&scene=Loading&set=storage.prefs_path=/tmp/bench.sqlite3&set=online.offline=true' + extra);
    await drive(page, { op: 'prefs.set', key: 'SteeringPromptAnswered', kind: 'int', value: 1 });
    await waitForScene(page, 'PlayArea');
    await drive(page, { op: 'input', throttle: 1 });
    const gpuBefore = await gpuSeconds();
    const intervals = await page.evaluate((count) => new Promise((resolve) => {
      const times = [];
      const tick = (now) => {
        times.push(now);
        if (times.length > count) resolve(times.slice(1).map((t, i) => t - times[i]));
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }), frames);
    const gpuPerFrame = ((await gpuSeconds()) - gpuBefore) * 1000 / frames;
    const mean = intervals.reduce((sum, t) => sum + t, 0) / intervals.length;
    intervals.sort((a, b) => a - b);
    const at = (q) => intervals[Math.min(intervals.length - 1, Math.floor(q * intervals.length))];
    const { report } = await drive(page, { op: 'frame_stats' });
    console.log(`run ${run + 1}: painting interval median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, ` +
      `mean ${mean.toFixed(2)} ms; GPU process ${gpuPerFrame.toFixed(1)} ms of processor time a frame; game ${report}`);
    medians.push(at(0.5));
    await context.close();
  }
  console.log(`painting interval median over ${repeats} runs: min ${Math.min(...medians).toFixed(2)} ms, ` +
    `median ${medians.sort((a, b) => a - b)[Math.floor(medians.length / 2)].toFixed(2)} ms`);
} finally {
  await browser.close();
  server.stop();
}
