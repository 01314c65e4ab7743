// The page's copy of the viewport, scissor and blending answers as WebGL 2 itself does:
// the same calls, made in a page with the copy and in one without, read back the same.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchChromium, sourceDir } from './harness.mjs';

const copyScript = fs.readFileSync(path.join(sourceDir, 'web', 'page', 'gl-state.js'), 'utf8');
let browser;

before(async () => {
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

/// Runs the calls on two contexts and reads the state back after each step.
function readBacks() {
  const GL = WebGL2RenderingContext;
  const names = ['VIEWPORT', 'SCISSOR_BOX', 'BLEND_SRC_RGB', 'BLEND_DST_RGB', 'BLEND_SRC_ALPHA', 'BLEND_DST_ALPHA',
    'BLEND_EQUATION_RGB', 'BLEND_EQUATION_ALPHA'];
  const make = (width, height) => {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    document.body.append(canvas);
    return { canvas, gl: canvas.getContext('webgl2') };
  };
  const first = make(300, 150);
  const second = make(64, 32);
  const read = (gl) => names.map((name) => {
    const value = gl.getParameter(GL[name]);
    return typeof value === 'number' ? value : Array.from(value);
  });
  const steps = [
    ['the initial values, kept when the canvas grows', () => { first.canvas.width = 640; first.canvas.height = 480; }],
    ['a viewport, a scissor box and one blend function', (gl) => {
      gl.viewport(10, 20, 30, 40);
      gl.scissor(1, 2, 3, 4);
      gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    }],
    ['separate functions and equations', (gl) => {
      gl.blendFuncSeparate(gl.ONE, gl.ONE_MINUS_SRC_ALPHA, gl.DST_ALPHA, gl.ZERO);
      gl.blendEquationSeparate(gl.FUNC_SUBTRACT, gl.MAX);
    }],
    ['one equation for both', (gl) => gl.blendEquation(gl.FUNC_REVERSE_SUBTRACT)],
    ['refused calls change nothing', (gl) => {
      gl.viewport(0, 0, -1, 5);
      gl.scissor(0, 0, 5, -1);
      gl.blendFunc(gl.CONSTANT_COLOR, gl.CONSTANT_ALPHA);
      gl.blendFunc(gl.ONE, 0x1234);
      gl.blendEquation(0x1234);
    }],
    ['a viewport beyond the largest one is capped, a scissor box is not', (gl) => {
      gl.viewport(-5, -6, 1e6, 1e6);
      gl.scissor(-5, -6, 1e6, 1e6);
    }],
  ];
  return steps.map(([step, calls]) => {
    calls(first.gl);
    return { step, first: read(first.gl), second: read(second.gl) };
  });
}

async function readBacksIn(withCopy) {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><body></body>');
  if (withCopy) await page.addScriptTag({ content: copyScript });
  const steps = await page.evaluate(readBacks);
  await page.close();
  return steps;
}

test("the page's copy of the viewport, scissor and blending reads back as WebGL's own state", async () => {
  const webgl = await readBacksIn(false);
  const copy = await readBacksIn(true);
  assert.deepEqual(copy, webgl);
  // The steps changed what they should, so that the comparison tells something.
  assert.notDeepEqual(webgl[1].first, webgl[0].first);
  assert.deepEqual(webgl[4].first, webgl[3].first, 'refused calls leave the state');
  assert.deepEqual(webgl.map((s) => s.second), webgl.map(() => webgl[0].second), 'the other context is untouched');
});
