// Measures the browser build (build/web, from scripts/web --build-only) in headless chromium,
// served by web/serve.js on loopback:
// - the download: each file raw, gzip- and brotli-compressed, and the sum;
// - a desktop page (540 x 960): the time from navigation to the first drawn frame and to the first
//   screen the player can tap (median of three fresh loads), and the frame times on the first
//   start's screens over the corridor;
// - a phone-class page: a 1080 x 2340 canvas (360 x 780 CSS pixels at a device pixel ratio of 3,
//   touch) with the CPU slowed four times (DevTools' Emulation.setCPUThrottlingRate): the first
//   frame and the first screen of a fresh load, then the game's bot ("?bot=1") plays the busiest
//   level from a saved progress, with the frame times of that level (frame to frame as the player
//   sees them, and the engine's frame plus drawing alone), and the memory after it.
// The goals: a phone-class p90 of at most 16.7 ms frame to frame, the first frame under 2 s, the
// download at most 4 MB gzip.
// Compare with the desktop on the same machine:
//   scripts/xvfb-run-tests -- build/release/bench/bench_game_frames --width 540 --height 960 --mode menu
// Usage: node bench/web-report.js [build folder] [--level LOCATION:LEVEL] [--throttle N]
//                                 [--ratio DEVICE_PIXEL_RATIO] [--render-scale PERCENT]
//   (LEVEL counts from 1, as players do; default: the busiest level, the one with the most
//   obstacles; --render-scale sets the player's stored "render_scale" for the phone's level)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const web = path.join(__dirname, '..', 'web');
const { sleep, launch, Console, storeProgress } = require(path.join(web, 'browser.js'));
const { serve } = require(path.join(web, 'serve.js'));
const { busiestLevel } = require('./web-levels.js');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const megabytes = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function parseArguments(argv) {
  const options = { folder: path.join(__dirname, '..', 'build', 'web'), level: null, throttle: 4,
                    renderScale: null, ratio: 3 };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--level') options.level = argv[++i];
    else if (argv[i] === '--render-scale') options.renderScale = Number(argv[++i]);
    else if (argv[i] === '--ratio') options.ratio = Number(argv[++i]);
    else if (argv[i] === '--throttle') options.throttle = Number(argv[++i]);
    else options.folder = argv[i];
  }
  options.folder = path.resolve(options.folder);
  return options;
}

function reportSizes(folder) {
  let raw = 0, gzip = 0, brotli = 0;
  const files = fs.readdirSync(folder).filter((file) =>
    /^(index\.html|sw\.js|manifest\.webmanifest|icon-\d+\.png|lightfoot\.(js|wasm|data))$/.test(file));
  for (const file of files.sort()) {
    const body = fs.readFileSync(path.join(folder, file));
    const packed = /\.png$/.test(file) ? [body.length, body.length] : [
      zlib.gzipSync(body, { level: 9 }).length,
      zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 5 } }).length,
    ];
    raw += body.length;
    gzip += packed[0];
    brotli += packed[1];
    console.log(`download ${file}: ${megabytes(body.length)} raw, ${megabytes(packed[0])} gzip, ` +
                `${megabytes(packed[1])} brotli`);
  }
  console.log(`download in all: ${megabytes(raw)} raw, ${megabytes(gzip)} gzip, ` +
              `${megabytes(brotli)} brotli (as web/serve.js sends it)`);
}

// Times of one fresh load: navigation to the first drawn frame and to the first tappable screen.
async function firstScreen(out) {
  const frame = await out.waitFor(/First frame on the page ([\d.]+) s after navigation/, 120);
  const screen = await out.waitFor(/First screen shown ([\d.]+) s after navigation/, 120);
  return [Number(frame.match[1]), Number(screen.match[1])];
}

async function desktopLoad(url, measureFrames) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-bench-'));
  const browser = await launch(profile, 540, 960);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, hasTouch: true });
    const out = new Console(page);
    await page.goto(url);
    const times = await firstScreen(out);
    if (!measureFrames) return times;
    await out.waitFor(/Game state: Start/, 90);
    await sleep(1000);
    await page.evaluate(() => Module._lightfoot_frame_report());
    const mark = out.lines.length;
    await sleep(5000);
    await page.evaluate(() => Module._lightfoot_frame_report());
    const intervals = await out.waitFor(/Frame times \(browser\): (.*)/, 10, mark);
    const work = await out.waitFor(/Frame work \(browser\): (.*)/, 10, mark);
    console.log(`desktop frame to frame (first start's screen): ${intervals.match[1]}`);
    console.log(`desktop engine frame and drawing alone: ${work.match[1]}`);
    return times;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function phone(url, level, { throttle, renderScale, ratio }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-bench-phone-'));
  const browser = await launch(profile, 360, 780);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 780, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
    let out = new Console(page);
    await page.goto(url);
    const [frame, screen] = await firstScreen(out);
    const canvas = await page.evaluate(() => `${Module.canvas.width} x ${Module.canvas.height}`);
    console.log(`phone (CPU / ${throttle}, canvas ${canvas}): first frame ${frame.toFixed(3)} s, ` +
                `first screen ${screen.toFixed(3)} s after navigation`);

    // A returning player at the busiest level: the first-run questions answered, the tutorial done.
    await out.waitFor(/Game state: Start/, 120);
    await storeProgress(page, { version: 1, location: level.location, level: level.level - 1,
                                completeTutorial: true, money: 0 },
                        renderScale ? { render_scale: renderScale } : {});
    await sleep(300);
    out = new Console(page);
    await page.goto(url + '?bot=1');
    const played = await out.waitFor(/Bot: (.*)/, 600);
    const intervals = await out.waitFor(/Frame times \(browser\): (.*)/, 10, played.index);
    const work = await out.waitFor(/Frame work \(browser\): (.*)/, 10, played.index);
    const memory = await page.evaluate(() => ({
      wasm: typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : 0,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    }));
    const { metrics } = await session.send('Performance.getMetrics').catch(() => ({ metrics: [] }));
    const total = metrics.find((metric) => metric.name === 'JSHeapTotalSize');
    console.log(`phone level ${level.location} ${level.level}: ${played.match[1]}`);
    console.log(`phone frame to frame (level in play): ${intervals.match[1]}`);
    console.log(`phone engine frame and drawing alone: ${work.match[1]}`);
    console.log(`phone memory: wasm heap ${megabytes(memory.wasm)}, JS heap ${megabytes(memory.js)} used` +
                (total ? ` of ${megabytes(total.value)}` : ''));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  reportSizes(options.folder);
  const server = await serve(options.folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const loads = [await desktopLoad(url, true), await desktopLoad(url, false), await desktopLoad(url, false)];
    const show = (i) => `median ${median(loads.map((l) => l[i])).toFixed(3)} s ` +
                        `(${loads.map((l) => l[i].toFixed(3)).join(', ')})`;
    console.log(`desktop navigation to first frame: ${show(0)}`);
    console.log(`desktop navigation to first screen: ${show(1)}`);
    await phone(url, busiestLevel(options.level), options);
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error('web-report: FAILED: ' + error.message);
  process.exit(1);
});
