// Starts the game in this page: its saved state on IndexedDB, its online content
// from the server that served the page. SDL starts the sound at the first touch or click.
'use strict';

// The saved state (prefs, analytics file) lives here, over IndexedDB.
const kDataFolder = '/velmarsh';

const status = document.getElementById('status');
const canvas = document.getElementById('canvas');

// The name of the renderer WebGL 2 draws with when it draws in software, without a GPU (Mesa's
// llvmpipe, Chromium's SwiftShader), else ''.
function softwareRenderer() {
  const gl = document.createElement('canvas').getContext('webgl2');
  if (!gl) return '';
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  // Browsers keep only a few contexts; this one has done its job.
  const lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return /llvmpipe|softpipe|swiftshader|software/i.test(name) ? name : '';
}

// Drawn in software, the medium look takes two to three display frames at 1280 x 720, the low
// one about one: such a page starts with the low look unless its address names one.
function qualityArguments(query) {
  if (query.getAll('set').some((setting) => setting.startsWith('render.quality='))) return [];
  const renderer = softwareRenderer();
  if (!renderer) return [];
  console.log('[info] WebGL draws in software (' + renderer + '): the low look; ' +
    '?set=render.quality=medium asks for another');
  return ['--set', 'render.quality=low'];
}

// The game's own options from the page's address: ?seed=N&drive&set=NAME=VALUE...
function gameArguments() {
  const query = new URLSearchParams(location.search);
  const origin = location.origin;
  const args = [
    '--set', 'storage.data_dir=' + kDataFolder,
    '--set', 'online.feed_base_url=' + origin,
    '--set', 'online.marketing_base_url=' + origin,
    '--set', 'online.network_check_url=' + origin + '/generate_204',
    ...qualityArguments(query),
  ];
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('scene')) args.push('--scene', query.get('scene'));
  if (query.has('drive')) args.push('--drive');
  for (const setting of query.getAll('set')) args.push('--set', setting);
  return args;
}

// One copy to IndexedDB at a time; writes during a copy ask for one more after it.
let syncing = false;
let syncAgain = false;
let settledWaiters = [];
function persist() {
  if (syncing) {
    syncAgain = true;
    return;
  }
  syncing = true;
  FS.syncfs(false, (error) => {
    syncing = false;
    if (error) console.warn('[warning] the saved state could not be copied to IndexedDB: ' + error);
    if (syncAgain) {
      syncAgain = false;
      persist();
      return;
    }
    for (const settled of settledWaiters) settled();
    settledWaiters = [];
  });
}

// Resolves once every write so far is on IndexedDB.
function settled() {
  return syncing ? new Promise((resolve) => settledWaiters.push(resolve)) : Promise.resolve();
}

// The device's roll for the "Tilt" steering: the left-right tilt of the screen as the player holds it.
function rollOf(event) {
  const angle = (screen.orientation && screen.orientation.angle) || 0;
  if (angle === 90) return event.beta;
  if (angle === 270) return -event.beta;
  if (angle === 180) return -event.gamma;
  return event.gamma;
}

function listenToTilt() {
  window.addEventListener('deviceorientation', (event) => {
    if (event.beta === null || event.gamma === null || !Module.calledRun) return;
    Module._velmarsh_tilt(rollOf(event));
  });
}

// Some browsers (Safari on phones) report the device's orientation only once the player allows it,
// which they ask for on a touch.
function askForTiltOnFirstTouch() {
  if (typeof DeviceOrientationEvent === 'undefined' || typeof DeviceOrientationEvent.requestPermission !== 'function') {
    listenToTilt();
    return;
  }
  const ask = () => {
    window.removeEventListener('touchend', ask);
    DeviceOrientationEvent.requestPermission().then((answer) => {
      if (answer === 'granted') listenToTilt();
    }).catch((error) => console.warn('[warning] tilt is not available: ' + error));
  };
  window.addEventListener('touchend', ask);
}

var Module = {
  canvas,
  arguments: gameArguments(),
  velmarshPersist: persist,
  velmarshSettled: settled,
  preRun: [() => {
    FS.mkdir(kDataFolder);
    FS.mount(IDBFS, {}, kDataFolder);
    // The game starts once the saved state is read back from IndexedDB.
    addRunDependency('velmarsh-saved-state');
    FS.syncfs(true, (error) => {
      if (error) console.warn('[warning] the saved state could not be read from IndexedDB: ' + error);
      removeRunDependency('velmarsh-saved-state');
    });
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.log(text),
  setStatus: (text) => {
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
  },
  onRuntimeInitialized: () => {
    status.style.display = 'none';
    askForTiltOnFirstTouch();
  },
  // The page's script drives the game through the automation protocol: one JSON line in, one out.
  drive: (request) => JSON.parse(Module.ccall('velmarsh_drive', 'string', ['string'], [JSON.stringify(request)])),
};
window.Module = Module;

document.getElementById('fullscreen').addEventListener('click', () => {
  (canvas.requestFullscreen || canvas.webkitRequestFullscreen).call(canvas);
});
