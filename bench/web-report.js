// Measures the browser build (build/web, from scripts/web --build-only) in headless chromium at
// 540 x 960: the download (each file raw and gzip-compressed), the time from navigation to the
// first drawn frame (median of three fresh loads), and the frame times on the first start's
// screens over the corridor (frame to frame, and the engine's frame plus drawing alone).
// Compare with the desktop on the same machine:
//   scripts/xvfb-run-tests -- build/release/bench/bench_game_frames --width 540 --height 960 --mode menu
// Usage: node bench/web-report.js [build folder]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const web = path.join(__dirname, '..', 'web');
const { sleep, launch, Console } = require(path.join(web, 'browser.js'));
const { serve } = require(path.join(web, 'serve.js'));

const folder = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build', 'web'));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const megabytes = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function reportSizes() {
  let raw = 0, packed = 0;
  for (const file of ['index.html', 'lightfoot.js', 'lightfoot.wasm', 'lightfoot.data']) {
    const body = fs.readFileSync(path.join(folder, file));
    const gzip = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    packed += gzip;
    console.log(`download ${file}: ${megabytes(body.length)} raw, ${megabytes(gzip)} gzip`);
  }
  console.log(`download in all: ${megabytes(raw)} raw, ${megabytes(packed)} gzip`);
}

async function load(url, measureFrames) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-bench-'));
  const browser = await launch(profile, 540, 960);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, hasTouch: true });
    const out = new Console(page);
    await page.goto(url);
    const first = await out.waitFor(/First frame on the page ([\d.]+) s after navigation/, 60);
    if (!measureFrames) return Number(first.match[1]);
    await out.waitFor(/Game state: Start/, 90);
    await sleep(1000);
    await page.evaluate(() => Module._lightfoot_frame_report());
    const mark = out.lines.length;
    await sleep(5000);
    await page.evaluate(() => Module._lightfoot_frame_report());
    const intervals = await out.waitFor(/Frame times \(browser\): (.*)/, 10, mark);
    const work = await out.waitFor(/Frame work \(browser\): (.*)/, 10, mark);
    console.log(`frame to frame (first start's screen): ${intervals.match[1]}`);
    console.log(`engine frame and drawing alone: ${work.match[1]}`);
    return Number(first.match[1]);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  reportSizes();
  const server = await serve(folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    const firsts = [await load(url, true), await load(url, false), await load(url, false)];
    console.log(`navigation to first frame: median ${median(firsts).toFixed(3)} s ` +
                `(${firsts.map((s) => s.toFixed(3)).join(', ')})`);
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error('web-report: FAILED: ' + error.message);
  process.exit(1);
});
