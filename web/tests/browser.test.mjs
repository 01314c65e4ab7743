// The browser build in Debian's Chromium: the page from the content server, the
// start-up to the menu, level 1-1 by touch, the saved state across a reload, a
// seeded run's state hash across a reload and against the native game, and a
// phone's touch and tilt.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  distinctColours, drive, launchChromium, meanDifference, middleOf, nativeBuild, openGame, savedStateSettled,
  startContentServer, tap, touch, waitForScene,
} from './harness.mjs';

let server;
let browser;
const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarsh-web-'));

before(async () => {
  server = await startContentServer();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const distance = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);

/// The menu's marketing poster, from the content server's marketing sheet, comes up over the menu.
async function closeThePoster(page, cdp) {
  const deadline = Date.now() + 30000;
  while (!(await drive(page, { op: 'field', component: 'ChooseMode', field: 'bg' })).value.shown) {
    assert.ok(Date.now() < deadline, 'the marketing poster from the content server comes up');
    await page.waitForTimeout(200);
  }
  await tap(page, cdp, 'ClosePosterButton');
  await page.waitForTimeout(300);
}

/// From the menu, closes the poster and taps mode 1, sub-mode 1 and level 1, and waits for the level to be driveable.
async function tapIntoLevelOne(page, cdp) {
  await closeThePoster(page, cdp);
  for (const button of ['ModeButton1', 'SubModeButton1', 'LevelButton1']) await tap(page, cdp, button);
  await waitForScene(page, 'PlayArea');
  // The car settles on its wheels before it is driven.
  await page.waitForTimeout(1500);
}

test('a player goes from the start-up to level 1-1 by touch, and the progress survives a reload', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await openGame(context, server.base, '?seed=7');
  // The first-run steering question is answered as a player would, once.
  await drive(page, { op: 'prefs.set', key: 'SteeringPromptAnswered', kind: 'int', value: 1 });
  await waitForScene(page, 'ChooseMode');
  const menu = await page.screenshot();
  const cdp = await context.newCDPSession(page);
  await tapIntoLevelOne(page, cdp);

  const start = (await drive(page, { op: 'object', tag: 'Player' })).position;
  await touch(cdp, 'touchStart', [await middleOf(page, 'Accelerator')]);
  await page.waitForTimeout(2500);
  const held = (await drive(page, { op: 'object', tag: 'Player' })).position;
  const level = await page.screenshot({ path: path.join(shots, 'level-1-1.png') });
  await touch(cdp, 'touchEnd', []);
  assert.ok(distance(start, held) > 1, `the held gas pedal drives the car (moved ${distance(start, held)} m)`);
  assert.ok(await distinctColours(page, level) > 50, 'the level is drawn, not blank');
  assert.notDeepEqual(level, menu);
  assert.equal((await drive(page, { op: 'object', tag: 'CheckPoint' })).found, true, 'a checkpoint is out');
  assert.deepEqual(page.log.filter((line) => line.startsWith('WebGL')), [], 'the game draws without WebGL errors');

  await savedStateSettled(page);
  await page.reload();
  await page.waitForFunction(() => Module.calledRun && Module.drive({ op: 'scenes' }).ok, null, { timeout: 120000 });
  for (const [key, value] of [['Mode', 1], ['Level', 1], ['SteeringPromptAnswered', 1]]) {
    const reply = await drive(page, { op: 'prefs.get', key, kind: 'int' });
    assert.equal(reply.value, value, `${key} is read back after the reload`);
  }
  await context.close();
});

// A level driven by the protocol from a fresh saved state of its own (in memory, never on IndexedDB).
const seededRun = [
  { op: 'step', frames: 240 },
  { op: 'input', throttle: 1 },
  { op: 'step', frames: 300 },
  { op: 'input', throttle: 0, brake: 1, steer: 0.5 },
  { op: 'step', frames: 180 },
  { op: 'hash' },
];

async function hashInPage(page) {
  let reply;
  for (const request of seededRun) reply = await drive(page, request);
  return reply.hash;
}

/// The native game run headless with the arguments the page gave the game (the online
/// content's addresses among them: they are part of the state), its saved state in a folder of its own.
function hashInNativeGame(pageArguments) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmarsh-native-'));
  const args = pageArguments.map((argument) => {
    const storage = argument.match(/^(storage\.[a-z_]+)=(.+)$/);
    return storage ? `${storage[1]}=${path.join(folder, path.basename(storage[2]))}` : argument;
  });
  const run = spawnSync(path.join(nativeBuild, 'velmarsh'), ['--headless', ...args],
    { input: seededRun.map((r) => JSON.stringify(r)).join('\n') + '\n', encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout.trim().split('\n').pop()).hash;
}

test("a seeded run's state hash is the same after a reload and in the native game", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const query = '?drive&seed=7&scene=Loading&set=storage.prefs_path=/tmp/run.sqlite3&set=online.offline=true';
  const page = await openGame(context, server.base, query);
  const first = await hashInPage(page);
  await page.reload();
  await page.waitForFunction(() => Module.calledRun && Module.drive({ op: 'scenes' }).ok, null, { timeout: 120000 });
  assert.equal(await hashInPage(page), first, 'the same seed and requests give the same hash after a reload');
  const pageArguments = await page.evaluate(() => Module.arguments);
  assert.equal(first, hashInNativeGame(pageArguments), 'the browser and the native game compute the same run');
  await context.close();
});

test('drawn in software, the page starts the game with the low look unless its address names one', async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const cases = [
    { query: '?seed=7&scene=Loading', quality: 'low' },
    { query: '?seed=7&scene=Loading&set=render.quality=medium', quality: 'medium' },
  ];
  for (const { query, quality } of cases) {
    const page = await openGame(context, server.base, query + '&set=online.offline=true');
    const { renderer, settings } = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      const args = Module.arguments;
      return {
        renderer: gl.getParameter(info.UNMASKED_RENDERER_WEBGL),
        settings: args.filter((value, i) => args[i - 1] === '--set' && value.startsWith('render.quality=')),
      };
    });
    assert.match(renderer, /llvmpipe|SwiftShader/, 'the tests draw WebGL in software');
    assert.deepEqual(settings, ['render.quality=' + quality], query);
    await page.close();
  }
  await context.close();
});

test('on a phone, a finger holds the gas while tilting the phone steers, upright and on its side', async () => {
  const context = await browser.newContext({
    viewport: { width: 412, height: 892 }, isMobile: true, hasTouch: true, deviceScaleFactor: 1,
  });
  const page = await openGame(context, server.base, '?seed=7&scene=ChooseMode');
  await drive(page, { op: 'prefs.set', key: 'SteeringPromptAnswered', kind: 'int', value: 1 });
  await drive(page, { op: 'prefs.set', key: 'Controller', kind: 'int', value: 2 });
  const cdp = await context.newCDPSession(page);
  await tapIntoLevelOne(page, cdp);

  const inside = async (name, width, height) => {
    const { rect } = await drive(page, { op: 'rect', object: name });
    return rect[0] >= 0 && rect[1] >= 0 && rect[2] <= width && rect[3] <= height;
  };
  assert.ok(await inside('Accelerator', 412, 892), 'upright, the gas pedal is on the screen');
  await page.screenshot({ path: path.join(shots, 'phone-upright.png') });

  const tilt = (gamma) => page.evaluate((g) => window.dispatchEvent(
    new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: 10, gamma: g })), gamma);
  const where = async () => {
    const { position } = await drive(page, { op: 'object', tag: 'Player' });
    return [position[0], position[2]];
  };
  const start = await where();
  await tilt(0);  // level: from the first report on, the phone's roll steers, not the finger's place
  await touch(cdp, 'touchStart', [await middleOf(page, 'Accelerator')]);
  await page.waitForTimeout(1200);
  const straight = await where();
  for (let i = 0; i < 20; ++i) {
    await tilt(-35);
    await page.waitForTimeout(100);
  }
  const turned = await where();
  await touch(cdp, 'touchEnd', []);
  const forward = [straight[0] - start[0], straight[1] - start[1]];
  const then = [turned[0] - straight[0], turned[1] - straight[1]];
  assert.ok(Math.hypot(...forward) > 0.5, `the held gas drives the car (${Math.hypot(...forward)} m)`);
  // Seen from above (x right, z forward), a turn to the left makes forward x then positive.
  const leftward = (forward[0] * then[1] - forward[1] * then[0]) / Math.hypot(...forward) / Math.hypot(...then);
  assert.ok(leftward > 0.1, `tilted left, the car turns left (sine of the turn ${leftward})`);

  await page.setViewportSize({ width: 892, height: 412 });
  await page.waitForTimeout(500);
  assert.ok(await inside('Accelerator', 892, 412), 'on its side, the page and the game follow the screen');
  await page.screenshot({ path: path.join(shots, 'phone-landscape.png') });
  await context.close();
});

test('upright on a high-density phone, the canvas has the device\'s pixels and the menu is drawn as on a plain one', async () => {
  const viewport = { width: 360, height: 640 };
  const menuAt = async (deviceScaleFactor) => {
    const context = await browser.newContext({ viewport, deviceScaleFactor, isMobile: true, hasTouch: true });
    const page = await openGame(context, server.base, '?seed=7&scene=ChooseMode');
    await drive(page, { op: 'prefs.set', key: 'SteeringPromptAnswered', kind: 'int', value: 1 });
    const deadline = Date.now() + 30000;
    while (!(await drive(page, { op: 'field', component: 'ChooseMode', field: 'bg' })).value.shown) {
      assert.ok(Date.now() < deadline, 'the marketing poster comes up');
      await page.waitForTimeout(200);
    }
    await page.waitForTimeout(1500);
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(canvas, [viewport.width * deviceScaleFactor, viewport.height * deviceScaleFactor],
      `at ${deviceScaleFactor} pixels a point the canvas is drawn at the screen's own pixels`);
    const shot = await page.screenshot({ path: path.join(shots, `portrait-${deviceScaleFactor}x.png`) });
    return { context, page, shot };
  };
  const plain = await menuAt(1);
  const dense = await menuAt(2);
  const difference = await meanDifference(plain.page, plain.shot, dense.shot, viewport.width, viewport.height);
  assert.ok(difference < 8, `the menu at 2 pixels a point looks as at 1 (mean difference ${difference.toFixed(1)} of 255)`);
  await plain.context.close();
  await dense.context.close();
});
