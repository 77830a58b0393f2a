// The browser test: serves build/web on a loopback port, opens it in the system's headless
// chromium through puppeteer-core, and plays the first tutorial level with touch swipes.
// Checks: the page loads and draws its first frame; the terms, consent and start screens answer
// taps; the level makes sound; swiping each move the tutorial asks for completes the level and
// the level-complete screen shows (in the game's console lines and in the canvas's pixels);
// hiding the page saves, and a reload keeps the progress and the coins (read back from
// IndexedDB) and fetches the remote values from the test server. Then the page is an installed
// web app: the browser finds nothing missing for installing it, and once the test server has
// stopped, a reload opens the game from the service worker's cache, with the progress still
// there, and the next level plays. Then web/update-test.js: a new build on the server is what
// the next visit opens, never mixed with the one before; and web/phone-test.js: the page on a
// phone's screen (device pixels, safe-area insets, the back gesture, vibration, landscape).
// Prints the measured times on the way.
// Usage: node web/test.js [build folder] (default: build/web)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  sleep, launch, Console, countPixels, pollUntil, soundPeak, swipeDirections, swipe,
} = require('./browser.js');
const { serve } = require('./serve.js');
const { newBuildOnNextVisit, waitForStoredBuild } = require('./update-test.js');
const { phoneScreen } = require('./phone-test.js');

const folder = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build', 'web'));
const width = 540;
const height = 960;

// Where the layouts put their buttons on a 540 x 960 page (CSS pixels from the top left).
const acceptTerms = { x: 270, y: 780 };
const declineConsent = { x: 270, y: 790 };
const play = { x: 270, y: 810 };
const continueButton = { x: 270, y: 700 };
const swipeFrom = { x: width / 2, y: height * 0.6, length: 160 };
const log = (text) => console.log('web-test: ' + text);
const green = (r, g, b) => g > r + 80 && g > b + 40;  // the kit's primary buttons
const startLine =
  /Start screen first drawn ([\d.]+) s after navigation: tutorial (done|not done), level (\d+), (\d+) completed, money (\d+)/;

// Records, each frame from the page's start, how full the loading bar shows: the page's own bar
// while it downloads, then the bar the game draws on the canvas at the same place, until the
// loading scene is gone (no track in the bar's row). `checkLoadingBar` reads them back.
function sampleLoadingBar() {
  window.loadingBar = [];
  let box = null;
  const probe = document.createElement('canvas');
  const sample = () => {
    const loading = document.getElementById('loading');
    const bar = document.getElementById('bar');
    if (loading && bar && getComputedStyle(loading).display !== 'none') {
      box = bar.getBoundingClientRect();
      if (box.width > 0) {
        const fill = document.getElementById('fill').getBoundingClientRect();
        window.loadingBar.push(['page', fill.width / box.width]);
      }
    } else if (box) {
      const canvas = document.getElementById('canvas');
      const scale = canvas.width / canvas.clientWidth;
      const where = canvas.getBoundingClientRect();
      const width = Math.round(box.width * scale);
      probe.width = width;
      probe.height = 1;
      const context = probe.getContext('2d', { willReadFrequently: true });
      context.drawImage(canvas, (box.left - where.left) * scale, (box.top + box.height / 2 - where.top) * scale,
                        width, 1, 0, 0, width, 1);
      const row = context.getImageData(0, 0, width, 1).data;
      let full = 0, track = 0;
      for (let i = 0; i < row.length; i += 4) {
        const [r, g, b] = [row[i], row[i + 1], row[i + 2]];
        if (g > r + 80 && g > b + 40) ++full;
        else if (Math.abs(r - 41) < 12 && Math.abs(g - 46) < 12 && Math.abs(b - 66) < 12) ++track;
      }
      if (full + track < width * 0.9) return;  // the loading scene is gone
      window.loadingBar.push(['game', full / width]);
    }
    requestAnimationFrame(sample);
  };
  requestAnimationFrame(sample);
}

// The loading bar never ran backwards from the page's bar to the game's, and was full before the
// game took over. Resolves to a short account of it.
async function checkLoadingBar(page) {
  const samples = await page.evaluate(() => window.loadingBar);
  const page_ = samples.filter(([from]) => from === 'page');
  const game = samples.filter(([from]) => from === 'game');
  if (!game.length) throw new Error('the game never drew its loading bar');
  for (let i = 1; i < samples.length; ++i) {
    if (samples[i][1] < samples[i - 1][1] - 0.02) {
      throw new Error(`the loading bar ran back from ${samples[i - 1].join(' ')} to ${samples[i].join(' ')}`);
    }
  }
  // Full but for the rounded ends of the bar.
  const last = game[game.length - 1][1];
  if (last < 0.93) throw new Error(`the game took over at a bar of ${last.toFixed(2)}`);
  const handOver = page_.length ? page_[page_.length - 1][1] : 0;
  return `${page_.length} page frames up to ${handOver.toFixed(2)}, ${game.length} game frames ` +
         `from ${game[0][1].toFixed(2)} to ${last.toFixed(2)}`;
}

// Swipes every move the tutorial asks for until the level ends; resolves to how it ended
// ("LevelComplete" or "LevelFailed") and the swipes made. With `guess`, an obstacle the game
// waits at without a tutorial move (slow motion in the first levels) gets a swipe after a few
// quiet seconds, in turn each way, until the level goes on or ends.
async function answerTutorial(page, out, from, guess = false) {
  let swipes = 0;
  let quietSince = Date.now();
  let guesses = 0;
  const deadline = Date.now() + 120 * 1000;
  for (;;) {
    const i = out.lines.findIndex((line, n) => n >= from &&
      (/Tutorial move: /.test(line) || /Game state: (LevelComplete|LevelFailed)/.test(line)));
    if (i >= 0) {
      from = i + 1;
      const line = out.lines[i];
      const end = line.match(/Game state: (LevelComplete|LevelFailed)/);
      if (end) return { end: end[1], swipes };
      await sleep(150);
      await swipe(page, line.replace(/.*Tutorial move: /, '').trim(), swipeFrom);
      ++swipes;
      quietSince = Date.now();
    } else if (guess && Date.now() - quietSince > 4000) {
      const ways = Object.keys(swipeDirections);
      await swipe(page, ways[guesses++ % ways.length], swipeFrom);
      ++swipes;
      quietSince = Date.now();
    } else if (Date.now() > deadline) {
      throw new Error('the level did not end within 120 s; last lines:\n  ' +
                      out.lines.slice(-15).join('\n  '));
    } else {
      await sleep(50);
    }
  }
}

// Taps the play button until the level starts (the first taps after a screen opens may land
// while it still shows itself).
async function startLevel(page, out) {
  const mark = out.lines.length;
  for (let taps = 0; ; ++taps) {
    await page.touchscreen.tap(play.x, play.y);
    const playing = await out.waitFor(/Game state: Play/, 3, mark).catch(() => null);
    if (playing) return mark;
    if (taps === 3) throw new Error('the play button does not start the level');
  }
}

// The installed web app: nothing missing for installing it, and once the server has stopped the
// page comes from the service worker, keeps the progress and plays the next level.
async function offlineAfterFirstVisit(page, server, progress) {
  const build = await page.evaluate(() => window.lightfoot.build);
  await waitForStoredBuild(page, build);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) {
    throw new Error('the page cannot be installed: ' + JSON.stringify(installabilityErrors));
  }
  await session.detach();
  log(`installable; build ${build} stored for offline play`);

  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.reload();
  const out = new Console(page);
  const reopened = await out.waitFor(startLine, 90);
  if (await page.evaluate(() => window.lightfoot.build) !== build) throw new Error('another build opened offline');
  // The same tutorial, level, completed levels and coins as online.
  if (reopened.match.slice(2).join(' ') !== progress.slice(2).join(' ')) {
    throw new Error(`offline, the progress is not there: ${reopened.match[0]} (online: ${progress[0]})`);
  }
  await sleep(500);
  const level = await answerTutorial(page, out, await startLevel(page, out), true);
  log(`offline: ${reopened.match[0].replace(/.*navigation: /, '')}; the next level played ` +
      `to ${level.end} (${level.swipes} swipes)`);
}

async function main() {
  for (const file of ['index.html', 'lightfoot.js', 'lightfoot.wasm', 'lightfoot.data']) {
    if (!fs.existsSync(path.join(folder, file))) throw new Error(`${folder}/${file} is missing`);
  }
  // Remote values the game fetches over the loopback after the reload (set up below).
  const remoteValues = '/remote-values.json';
  const server = await serve(folder, 0, { [remoteValues]: JSON.stringify({ swipe_helper: 37 }) });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-web-'));
  const browser = await launch(profile, width, height);
  let page = null;
  try {
    page = await browser.newPage();
    await page.setViewport({ width, height, hasTouch: true });
    const out = new Console(page);

    await page.evaluateOnNewDocument(sampleLoadingBar);
    await page.goto(url);
    const first = await out.waitFor(/First frame on the page ([\d.]+) s after navigation/, 60);
    log(`first frame ${first.match[1]} s after navigation`);
    const tappable = await out.waitFor(/First screen shown ([\d.]+) s after navigation/, 60);
    log(`first screen ${tappable.match[1]} s after navigation; loading bar: ${await checkLoadingBar(page)}`);
    // Served as any static host would: the game needs no cross-origin isolation.
    if (await page.evaluate(() => self.crossOriginIsolated)) throw new Error('the page is isolated');
    await out.waitFor(/Game state: Start/, 90);
    // The terms screen: its green accept button.
    const accept = await pollUntil(() => countPixels(page, [100, 750, 440, 810], green), (n) => n >= 5000, 20);
    if (accept < 5000) throw new Error(`no terms screen in the canvas (${accept} button pixels)`);

    // First start: terms, then consent, then the start screen's play button.
    await sleep(500);
    let mark = out.lines.length;
    await page.touchscreen.tap(acceptTerms.x, acceptTerms.y);
    await out.waitFor(/terms_policy_accept/, 20, mark);
    // The consent screen: its green yes button above the no that is tapped.
    const consent = await pollUntil(() => countPixels(page, [100, 665, 440, 715], green), (n) => n >= 5000, 20);
    if (consent < 5000) throw new Error(`no consent screen in the canvas (${consent} button pixels)`);
    await sleep(500);
    mark = out.lines.length;
    await page.touchscreen.tap(declineConsent.x, declineConsent.y);
    await out.waitFor(/Advertisement consent: False/, 20, mark);
    const start = await out.waitFor(startLine, 20);
    if (start.match[2] !== 'not done') throw new Error('a fresh profile has progress: ' + start.match[0]);
    await sleep(500);
    // The first start shows how to play before the level: its play button sits where the
    // start screen's does.
    mark = await startLevel(page, out);

    // The taps so far were the player's gestures that let the page make sound: the level plays
    // its music and footsteps.
    const sound = await soundPeak(page, 1000);
    if (sound.state !== 'running' || sound.peak < 0.01) {
      throw new Error(`no sound in the level (${sound.state}, peak ${sound.peak})`);
    }
    log(`sound playing (peak ${sound.peak.toFixed(3)})`);

    const level = await answerTutorial(page, out, mark);
    if (level.end !== 'LevelComplete') throw new Error(`the level failed after ${level.swipes} swipes`);
    log(`level complete after ${level.swipes} swipes`);
    // The level-complete screen, after the walk into the elevator: its gold title near the top and
    // its green button lower down.
    const { title, button } = await pollUntil(async () => ({
      title: await countPixels(page, [60, 110, 480, 190], (r, g, b) => r > 200 && g > 140 && b < 110),
      button: await countPixels(page, [100, 670, 440, 730], green),
    }), (shown) => shown.title >= 300 && shown.button >= 5000, 30);
    await page.screenshot({ path: path.join(folder, 'level-complete.png') });
    if (title < 300 || button < 5000) {
      throw new Error(`no level-complete screen in the canvas (${title} title, ${button} button pixels)`);
    }
    mark = out.lines.length;
    await page.touchscreen.tap(continueButton.x, continueButton.y);
    await out.waitFor(/Game state: Start/, 20, mark);

    // The player switches away, as before closing the tab: the hidden page pauses the game, which
    // saves the coins the continue paid. The saves reach IndexedDB; a reload reads them back.
    const stored = await page.evaluate(() => window.lightfoot.persisted);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const persisted = Date.now() + 20 * 1000;
    while (!(await page.evaluate((before) => window.lightfoot.persisted > before &&
                                 Module.persistIdle(), stored))) {
      if (Date.now() > persisted) throw new Error('the progress was never stored');
      await sleep(100);
    }
    // The player's settings file points the remote values at the test server: the reloaded game
    // fetches them from there through the browser's fetch.
    await page.evaluate((address) => {
      FS.writeFile('/data/settings.json', JSON.stringify({ remoteConfigSource: address }));
      Module.persistData();
    }, url.replace(/\/$/, '') + remoteValues);
    for (const stored = Date.now() + 20 * 1000; !(await page.evaluate(() => Module.persistIdle()));) {
      if (Date.now() > stored) throw new Error('the settings file was never stored');
      await sleep(100);
    }
    await sleep(500);
    await page.reload();
    const again = new Console(page);
    const reloaded = await again.waitFor(startLine, 90);
    if (reloaded.match[2] !== 'done') throw new Error('the reload lost the progress: ' + reloaded.match[0]);
    if (Number(reloaded.match[5]) === 0) throw new Error('the reload lost the coins: ' + reloaded.match[0]);
    if (again.lines.some((line) => /terms_policy_accept|persadspopup_request/.test(line))) {
      throw new Error('the reload asked for the terms or the consent again');
    }
    log('after the reload: ' + reloaded.match[0].replace(/.*navigation: /, ''));
    const fetched = await again.waitFor(/Remote config: .*swipe_helper: (\d+)/, 20);
    if (fetched.match[1] !== '37') throw new Error('the remote values were not fetched: ' + fetched.match[0]);
    log('remote values fetched from the server');
    await offlineAfterFirstVisit(page, server, reloaded.match);
  } catch (error) {
    // What the page showed when it failed, for the person reading the failure.
    if (page) await page.screenshot({ path: path.join(folder, 'failure.png') }).catch(() => {});
    throw error;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  await newBuildOnNextVisit(folder, log);
  await phoneScreen(folder, log);
  log('passed');
}

// The whole test within a bound: a page that stops answering holds a page.evaluate (which has no
// time-out of its own) forever, so the run fails instead, and the browser goes with the process.
const bound = 15 * 60 * 1000;
setTimeout(() => {
  console.error(`web-test: FAILED: not done within ${bound / 60000} minutes`);
  process.exit(1);
}, bound).unref();

main().catch((error) => {
  console.error('web-test: FAILED: ' + error.message);
  process.exit(1);
});
