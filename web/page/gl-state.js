// Answers WebGL 2's queries of the viewport, the scissor box and the blending from a copy
// kept in the page. The game's UI drawing asks for them every frame, to put them back
// after it; WebGL answers such a query only once the GPU process has run every command
// before it, so each frame's script waited for the whole frame to be drawn (about 40 ms
// of a 41 ms frame in headless Chromium) instead of preparing the next one meanwhile.
// The copy follows the calls that set them, with WebGL's own rules: the initial values
// at the context's creation, negative sizes and unknown or mixed constants refused, the
// viewport capped at the largest one.
'use strict';

(() => {
  const GL = WebGL2RenderingContext;
  const proto = GL.prototype;
  const kept = new WeakMap();

  function fresh(gl) {
    const width = gl.drawingBufferWidth;
    const height = gl.drawingBufferHeight;
    const largest = proto.getParameter.call(gl, GL.MAX_VIEWPORT_DIMS);
    return {
      largest,
      viewport: [0, 0, width, height],
      scissor: [0, 0, width, height],
      blend: { [GL.BLEND_SRC_RGB]: GL.ONE, [GL.BLEND_DST_RGB]: GL.ZERO, [GL.BLEND_SRC_ALPHA]: GL.ONE,
        [GL.BLEND_DST_ALPHA]: GL.ZERO, [GL.BLEND_EQUATION_RGB]: GL.FUNC_ADD, [GL.BLEND_EQUATION_ALPHA]: GL.FUNC_ADD },
    };
  }

  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const gl = getContext.call(this, kind, ...rest);
    if (gl instanceof GL && !kept.has(gl)) {
      kept.set(gl, fresh(gl));
      // A restored context starts again from the initial values.
      this.addEventListener('webglcontextrestored', () => kept.set(gl, fresh(gl)));
    }
    return gl;
  };

  // Runs WebGL's own call, then notes what it set (on a context this page made).
  function follow(name, note) {
    const call = proto[name];
    proto[name] = function (...args) {
      const result = call.apply(this, args);
      const state = kept.get(this);
      if (state) note(state, ...args);
      return result;
    };
  }

  function box(state, x, y, width, height) {
    if (width < 0 || height < 0) return null;  // WebGL refuses it and keeps the old box
    return [x | 0, y | 0, Math.min(width | 0, state.largest[0]), Math.min(height | 0, state.largest[1])];
  }
  follow('viewport', (state, ...args) => { state.viewport = box(state, ...args) || state.viewport; });
  follow('scissor', (state, x, y, width, height) => {
    // The scissor box is not capped at the largest viewport.
    if (width >= 0 && height >= 0) state.scissor = [x | 0, y | 0, width | 0, height | 0];
  });
  // WebGL refuses an unknown factor or equation, and constant colour beside constant alpha.
  const factors = new Set([GL.ZERO, GL.ONE, GL.SRC_COLOR, GL.ONE_MINUS_SRC_COLOR, GL.DST_COLOR,
    GL.ONE_MINUS_DST_COLOR, GL.SRC_ALPHA, GL.ONE_MINUS_SRC_ALPHA, GL.DST_ALPHA, GL.ONE_MINUS_DST_ALPHA,
    GL.CONSTANT_COLOR, GL.ONE_MINUS_CONSTANT_COLOR, GL.CONSTANT_ALPHA, GL.ONE_MINUS_CONSTANT_ALPHA,
    GL.SRC_ALPHA_SATURATE]);
  const equations = new Set([GL.FUNC_ADD, GL.FUNC_SUBTRACT, GL.FUNC_REVERSE_SUBTRACT, GL.MIN, GL.MAX]);
  const constantColour = new Set([GL.CONSTANT_COLOR, GL.ONE_MINUS_CONSTANT_COLOR]);
  const constantAlpha = new Set([GL.CONSTANT_ALPHA, GL.ONE_MINUS_CONSTANT_ALPHA]);
  function validFactors(source, destination) {
    if (!factors.has(source) || !factors.has(destination)) return false;
    const mixed = (a, b) => constantColour.has(a) && constantAlpha.has(b);
    return !mixed(source, destination) && !mixed(destination, source);
  }
  function setBlend(state, values) {
    for (const [name, value] of values) state.blend[name] = value;
  }
  follow('blendFunc', (state, source, destination) => {
    if (!validFactors(source, destination)) return;
    setBlend(state, [[GL.BLEND_SRC_RGB, source], [GL.BLEND_SRC_ALPHA, source],
      [GL.BLEND_DST_RGB, destination], [GL.BLEND_DST_ALPHA, destination]]);
  });
  follow('blendFuncSeparate', (state, sourceRgb, destinationRgb, sourceAlpha, destinationAlpha) => {
    if (!validFactors(sourceRgb, destinationRgb) || !factors.has(sourceAlpha) || !factors.has(destinationAlpha)) return;
    setBlend(state, [[GL.BLEND_SRC_RGB, sourceRgb], [GL.BLEND_DST_RGB, destinationRgb],
      [GL.BLEND_SRC_ALPHA, sourceAlpha], [GL.BLEND_DST_ALPHA, destinationAlpha]]);
  });
  follow('blendEquation', (state, equation) => {
    if (equations.has(equation)) setBlend(state, [[GL.BLEND_EQUATION_RGB, equation], [GL.BLEND_EQUATION_ALPHA, equation]]);
  });
  follow('blendEquationSeparate', (state, rgb, alpha) => {
    if (equations.has(rgb) && equations.has(alpha)) {
      setBlend(state, [[GL.BLEND_EQUATION_RGB, rgb], [GL.BLEND_EQUATION_ALPHA, alpha]]);
    }
  });

  const getParameter = proto.getParameter;
  proto.getParameter = function (name) {
    const state = kept.get(this);
    if (state && !this.isContextLost()) {
      if (name === GL.VIEWPORT) return new Int32Array(state.viewport);
      if (name === GL.SCISSOR_BOX) return new Int32Array(state.scissor);
      if (name in state.blend) return state.blend[name];
    }
    return getParameter.call(this, name);
  };
})();
