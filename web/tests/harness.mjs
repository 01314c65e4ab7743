// What the browser tests share: the content server serving build-web/, Debian's
// Chromium driven headless by Playwright, and the page's automation protocol.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
export const nativeBuild = process.env.VELMARSH_BUILD_DIR || path.join(sourceDir, 'build');
export const webBuild = process.env.VELMARSH_WEB_BUILD_DIR || path.join(sourceDir, 'build-web');

/// velmarsh-content-server on a free loopback port, serving the page beside the online content.
export async function startContentServer() {
  const server = spawn(path.join(nativeBuild, 'velmarsh-content-server'), ['--port', '0', '--web', webBuild],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  // Stopped with this process too, whatever way it ends.
  process.on('exit', () => server.kill('SIGTERM'));
  let output = '';
  for await (const chunk of server.stdout) {
    output += chunk;
    const found = output.match(/listening on (http:\/\/127\.0\.0\.1:\d+)/);
    if (found) return { base: found[1], stop: () => server.kill('SIGTERM') };
  }
  throw new Error('the content server did not start: ' + output);
}

/// How headless Chromium draws WebGL 2 without a GPU: Mesa's llvmpipe through ANGLE's
/// EGL back end (the renderer the native game's tests use), or Chromium's own SwiftShader
/// (VELMARSH_WEBGL=swiftshader).
const kWebGlFlags = {
  llvmpipe: ['--use-gl=angle', '--use-angle=gl-egl'],
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
};

/// Debian's Chromium, headless.
export function launchChromium() {
  const webgl = kWebGlFlags[process.env.VELMARSH_WEBGL || 'llvmpipe'];
  if (!webgl) throw new Error('VELMARSH_WEBGL is llvmpipe or swiftshader');
  return chromium.launch({
    executablePath: process.env.VELMARSH_CHROMIUM || '/usr/bin/chromium',
    args: [...webgl, '--ignore-gpu-blocklist', '--no-sandbox'],
  });
}

/// Opens the page at `query` and waits until the game answers the automation protocol.
export async function openGame(context, base, query = '') {
  const page = await context.newPage();
  page.log = [];
  page.on('console', (message) => page.log.push(message.text()));
  page.on('pageerror', (error) => page.log.push('page error: ' + error.message));
  await page.goto(base + '/' + query);
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.drive({ op: 'scenes' }).ok,
    null, { timeout: 120000, polling: 250 });
  return page;
}

/// One request of the automation protocol; throws on an error reply.
export async function drive(page, request) {
  const reply = await page.evaluate((r) => Module.drive(r), request);
  if (!reply.ok) throw new Error(JSON.stringify(request) + ': ' + reply.error + '\n' + page.log.join('\n'));
  return reply;
}

/// Waits (on the wall clock, the game running in real time) until `scene` is loaded.
export async function waitForScene(page, scene, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const { scenes } = await drive(page, { op: 'scenes' });
    if (scenes.includes(scene)) return;
    await page.waitForTimeout(200);
  }
  throw new Error('the page did not reach ' + scene + '\n' + page.log.join('\n'));
}

/// The middle of the object `name` as the page shows it, in CSS pixels.
export async function middleOf(page, name) {
  const { rect } = await drive(page, { op: 'rect', object: name });
  return { x: (rect[0] + rect[2]) / 2, y: (rect[1] + rect[3]) / 2 };
}

/// Touches the page at `point` with finger `id` through the browser's own touch input.
export async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, i) => ({ id: p.id ?? i, x: p.x, y: p.y })) });
}

export async function tap(page, cdp, name) {
  const point = await middleOf(page, name);
  await touch(cdp, 'touchStart', [point]);
  await page.waitForTimeout(60);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(120);
}

/// Waits until every write of the saved state has reached IndexedDB.
export function savedStateSettled(page) {
  return page.evaluate(() => Module.velmarshSettled());
}

/// How many different colours a PNG screenshot has, decoded by the page's own canvas.
export async function distinctColours(page, png) {
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, png.toString('base64'));
}

/// The mean difference of two PNG screenshots (0 to 255 a channel), both scaled to `width` x `height`
/// by the page's own canvas.
export async function meanDifference(page, first, second, width, height) {
  return page.evaluate(async ([a, b, w, h]) => {
    const pixelsOf = async (data) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]));
      const context = new OffscreenCanvas(w, h).getContext('2d');
      context.drawImage(bitmap, 0, 0, w, h);
      return context.getImageData(0, 0, w, h).data;
    };
    const [pa, pb] = [await pixelsOf(a), await pixelsOf(b)];
    let sum = 0;
    for (let i = 0; i < pa.length; i += 4) for (let c = 0; c < 3; ++c) sum += Math.abs(pa[i + c] - pb[i + c]);
    return sum / (w * h * 3);
  }, [first.toString('base64'), second.toString('base64'), width, height]);
}
