// The service worker and a new build: the page opens build A and keeps it; the server then holds
// build B, and the next visit opens B, with every file of B (none of A's cached files), and the
// worker ends up keeping B alone, so that offline the page opens B too. Build A is build/web's
// files with one line added to the script (which logs that it runs), named again by
// web/stamp.js: a file of A in B's page would show in the console.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { sleep, launch, Console } = require('./browser.js');
const { serve } = require('./serve.js');
const { stamp } = require('./stamp.js');

const downloads = ['lightfoot.js', 'lightfoot.wasm', 'lightfoot.data', 'icon-192.png', 'icon-512.png'];
const markOfA = 'Script of test build A';

// The names of the builds the service worker keeps.
async function storedBuilds(page) {
  return page.evaluate(async () => (await caches.keys())
    .filter((name) => name.startsWith('lightfoot-')).map((name) => name.slice('lightfoot-'.length)));
}

// Waits until the page's worker runs and keeps `build` alone.
async function waitForStoredBuild(page, build, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const builds = await storedBuilds(page);
    const workers = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration) return null;
      const state = (worker) => (worker ? worker.state : 'none');
      return { active: Boolean(registration.active), installing: state(registration.installing),
               waiting: state(registration.waiting) };
    });
    if (workers && workers.active && builds.length === 1 && builds[0] === build) return;
    if (Date.now() > deadline) {
      throw new Error(`the service worker never kept build ${build} alone (keeps ` +
                      `${builds.join(', ') || 'none'}; workers ${JSON.stringify(workers)})`);
    }
    await sleep(200);
  }
}

function makeBuildA(folder, scratch) {
  const a = path.join(scratch, 'build-a');
  fs.mkdirSync(a);
  for (const file of downloads) fs.copyFileSync(path.join(folder, file), path.join(a, file));
  fs.appendFileSync(path.join(a, 'lightfoot.js'), `\nconsole.log(${JSON.stringify(markOfA)});\n`);
  return { folder: a, build: stamp(a) };
}

// Opens the page and waits for the game's first frame; resolves to the page's build and console.
async function visit(page, url) {
  const out = new Console(page);
  await page.goto(url);
  await out.waitFor(/First frame on the page/, 60);
  return { build: await page.evaluate(() => window.lightfoot.build), out };
}

async function newBuildOnNextVisit(folder, log) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-builds-'));
  const a = makeBuildA(folder, scratch);
  const b = fs.readFileSync(path.join(folder, 'index.html'), 'utf8').match(/lightfoot-build" content="(\w+)"/)[1];
  if (a.build === b) throw new Error('builds A and B have the same name');
  const server = await serve(a.folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch(path.join(scratch, 'profile'), 540, 960);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, hasTouch: true });
    const first = await visit(page, url);
    if (first.build !== a.build) throw new Error(`the first visit opened ${first.build}, not A ${a.build}`);
    await waitForStoredBuild(page, a.build);

    server.serveFolder(folder);
    const next = await visit(page, url);
    if (next.build !== b) throw new Error(`the visit after the update opened ${next.build}, not B ${b}`);
    if (next.out.lines.some((line) => line.includes(markOfA))) throw new Error("B's page ran A's script");
    const asked = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => entry.name));
    const ofOtherBuilds = asked.filter((name) => /[?&]v=/.test(name) && !name.includes(`v=${b}`));
    if (ofOtherBuilds.length) throw new Error("B's page asked for files of another build: " + ofOtherBuilds.join(', '));
    await waitForStoredBuild(page, b);

    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    const offline = await visit(page, url);
    if (offline.build !== b) throw new Error(`offline, the page opened ${offline.build}, not B ${b}`);
    if (offline.out.lines.some((line) => line.includes(markOfA))) throw new Error("offline, the page ran A's script");
    log(`build A ${a.build} kept, then B ${b} opened on the next visit and kept alone (offline too)`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = { newBuildOnNextVisit, storedBuilds, waitForStoredBuild };
