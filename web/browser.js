// What the browser test and the browser measurements share: the system's chromium started
// headless through puppeteer-core (never a downloaded browser), the page's console lines, and
// pixels read from the game's canvas.
'use strict';
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (run scripts/install-deps)');
}

// Headless chromium with WebGL 2 on the software rasterizer, nothing fetched on its own.
function launch(profile, width, height) {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--mute-audio', `--window-size=${width},${height}`,
  ];
  // The sandbox needs user namespaces that root does not get.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
}

class Console {
  constructor(page) {
    this.lines = [];
    page.on('console', (message) => this.lines.push(message.text()));
    page.on('pageerror', (error) => this.lines.push('page error: ' + error.message));
  }
  // Resolves to the first line from `from` on that matches `pattern`.
  async waitFor(pattern, seconds, from = 0) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      for (let i = from; i < this.lines.length; ++i) {
        const m = this.lines[i].match(pattern);
        if (m) return { index: i, match: m };
      }
      if (Date.now() > deadline) {
        throw new Error(`no console line like ${pattern} within ${seconds} s; last lines:\n  ` +
                        this.lines.slice(-15).join('\n  '));
      }
      await sleep(50);
    }
  }
}

// How many pixels of the canvas inside [left, top, right, bottom] (CSS pixels from the top left)
// pass `test(r, g, b)`.
async function countPixels(page, box, test) {
  const pixels = await page.evaluate(([left, top, right, bottom]) => {
    const source = document.getElementById('canvas');
    const probe = document.createElement('canvas');
    probe.width = right - left;
    probe.height = bottom - top;
    const context = probe.getContext('2d');
    const scale = source.width / source.clientWidth;
    context.drawImage(source, left * scale, top * scale, probe.width * scale, probe.height * scale,
                      0, 0, probe.width, probe.height);
    return Array.from(context.getImageData(0, 0, probe.width, probe.height).data);
  }, box);
  let count = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++count;
  }
  return count;
}

// Asks `probe` (async) again every 100 ms until `done(answer)` holds or `seconds` have passed;
// resolves to the last answer. What a screen shows is waited for so: it is drawn some frames
// after the line that opened it, and a busy machine draws few frames a second.
async function pollUntil(probe, done, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await probe();
    if (done(answer) || Date.now() > deadline) return answer;
    await sleep(100);
  }
}

// The loudest sample the game's sound reaches over `ms` milliseconds, read before the output
// (headless chromium is muted), with the state of the page's audio context.
async function soundPeak(page, ms) {
  return page.evaluate(async (duration) => {
    const context = typeof AL !== 'undefined' && AL.currentCtx;
    if (!context) return { state: 'no sound context', peak: 0 };
    const analyser = context.audioCtx.createAnalyser();
    analyser.fftSize = 2048;
    context.gain.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let peak = 0;
    for (const end = performance.now() + duration; performance.now() < end;) {
      await new Promise((resolve) => setTimeout(resolve, 20));
      analyser.getFloatTimeDomainData(samples);
      for (const value of samples) peak = Math.max(peak, Math.abs(value));
    }
    context.gain.disconnect(analyser);
    return { state: context.audioCtx.state, peak };
  }, ms);
}

// The eight swipe directions as screen vectors (y down).
const swipeDirections = {
  Right: [1, 0], Left: [-1, 0], Up: [0, -1], Down: [0, 1],
  UpRight: [0.7071, -0.7071], UpLeft: [-0.7071, -0.7071],
  DownRight: [0.7071, 0.7071], DownLeft: [-0.7071, 0.7071],
};

// A finger's swipe from (x, y) in CSS pixels, `length` long: down, halfway, there, up.
async function swipe(page, direction, { x, y, length }) {
  const [dx, dy] = swipeDirections[direction];
  await page.touchscreen.touchStart(x, y);
  await sleep(30);
  await page.touchscreen.touchMove(x + dx * length * 0.5, y + dy * length * 0.5);
  await sleep(30);
  await page.touchscreen.touchMove(x + dx * length, y + dy * length);
  await sleep(30);
  await page.touchscreen.touchEnd();
}

// Waits until every save the page has started is in IndexedDB.
async function waitForStored(page, what) {
  for (const until = Date.now() + 20000; !(await page.evaluate(() => Module.persistIdle()));) {
    if (Date.now() > until) throw new Error(`${what} was never stored`);
    await sleep(100);
  }
}

// Stores a returning player in the page's saved folder: `progress` as the saved record and the
// first-run questions answered, with `settings` on top; resolves once it is in IndexedDB, for
// the next load of the page. The page is told it is hidden first, so that the game makes its
// own pause save now, not over these files while the page unloads.
async function storeProgress(page, progress, settings = {}) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  await waitForStored(page, "the game's own pause save");
  await page.evaluate((saved, extra) => {
    FS.writeFile('/data/gameData.json', JSON.stringify(saved));
    FS.writeFile('/data/settings.prefs.json', JSON.stringify(Object.assign(
      { initialLaunch: 1, prefsVersion: 1, terms: 1, consent: 1, sound: 1, music: 1 }, extra)));
    Module.persistData();
  }, progress, settings);
  await waitForStored(page, 'the saved progress');
}

module.exports = {
  sleep, launch, Console, countPixels, pollUntil, soundPeak, swipeDirections, swipe, storeProgress,
};
