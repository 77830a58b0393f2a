// The page on a phone: a 360 x 640 screen at a device pixel ratio of 3 with touch, a notch of
// 40 CSS pixels at the top and a home bar of 20 at the bottom (DevTools' safe-area override), and
// a navigator.vibrate that keeps what it is asked. Checks: the canvas has the screen's device
// pixels and the game hears the insets and that the device is touch-first and vibrates; on the
// start screen the back gesture leaves the page, as a phone game's first menu does; in play it
// pauses and a second one resumes, the page staying where it is; the level ends with a vibration
// (a death, or the coins of a win); turned to landscape, the portrait game is letter-boxed into
// the middle of the wide canvas.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  sleep, launch, Console, countPixels, pollUntil, swipeDirections, swipe, storeProgress,
} = require('./browser.js');
const { serve } = require('./serve.js');

const screen = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const deathPattern = [90, 60, 160];
const rewardPattern = [30, 50, 30];

function recordVibrations() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
    return true;
  };
}

async function phoneScreen(folder, log) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-phone-'));
  const server = await serve(folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch(path.join(scratch, 'profile'), screen.width, screen.height);
  let page = null;
  try {
    page = await browser.newPage();
    await page.setViewport(screen);
    const session = await page.createCDPSession();
    await session.send('Emulation.setSafeAreaInsetsOverride',
                       { insets: { top: 40, topMax: 40, bottom: 20, bottomMax: 20 } });
    await page.evaluateOnNewDocument(recordVibrations);
    await page.goto('about:blank');
    let out = new Console(page);
    await page.goto(url);
    await out.waitFor(/Game state: Start/, 90);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (canvas.join('x') !== '1080x1920') throw new Error(`the canvas has ${canvas.join(' x ')} pixels, not the screen's 1080 x 1920`);
    await out.waitFor(/Safe-area insets: left 0, right 0, top 120, bottom 60 pixels/, 10);
    await out.waitFor(/Browser device: touch first, vibrates/, 10);

    // A returning player on the start screen: the back gesture leaves the game's page.
    await storeProgress(page, { version: 1, location: 'city', level: 0, completeTutorial: true });
    out = new Console(page);
    await page.reload();
    await out.waitFor(/Start screen first drawn/, 90);
    await sleep(500);
    await page.goBack();
    for (const until = Date.now() + 10000; page.url() !== 'about:blank';) {
      if (Date.now() > until) throw new Error(`back on the start screen stayed at ${page.url()}`);
      await sleep(100);
    }
    log('phone: 1080 x 1920 canvas, insets and touch heard; back on the start screen left the page');

    // Forward again: the game, and a level. In play the back gesture pauses, then resumes.
    out = new Console(page);
    await page.goForward();
    await out.waitFor(/Start screen first drawn/, 90);
    await sleep(500);
    const started = out.lines.length;
    for (let taps = 0; !(await out.waitFor(/Game state: Play/, 3, started).catch(() => null)); ++taps) {
      if (taps === 3) throw new Error('tapping the start screen does not start the level');
      await page.touchscreen.tap(screen.width / 2, screen.height / 2);
    }
    await sleep(800);
    const before = out.lines.length;
    await page.goBack();
    await out.waitFor(/Pause overlay shown/, 10, before);
    await page.goBack();
    // The overlay closes after its three-two-one count, which a slow machine's frames stretch.
    await out.waitFor(/Pause overlay closed/, 40, before);
    if (page.url() !== url) throw new Error(`the back gestures took the page to ${page.url()}`);
    if (out.lines.slice(before).some((line) => /Program started/.test(line))) {
      throw new Error('the back gestures reloaded the game');
    }

    // Swipes each way in turn until the level ends: a death vibrates, and so do a win's coins.
    let end = null;
    const ways = Object.keys(swipeDirections);
    const from = { x: screen.width / 2, y: screen.height * 0.6, length: 110 };
    for (let i = 0; !end; ++i) {
      if (i > 60) throw new Error('the level never ended');
      await swipe(page, ways[i % ways.length], from);
      end = await out.waitFor(/Game state: (LevelFailed|LevelComplete)/, 1.5, started).catch(() => null);
    }
    const wanted = end.match[1] === 'LevelFailed' ? deathPattern : rewardPattern;
    for (const until = Date.now() + 10000; ;) {
      const vibrations = await page.evaluate(() => window.vibrations);
      if (vibrations.some((pattern) => pattern.join() === wanted.join())) break;
      if (Date.now() > until) {
        throw new Error(`no vibration ${wanted.join(',')} after ${end.match[1]}: ${JSON.stringify(vibrations)}`);
      }
      if (end.match[1] === 'LevelComplete') await page.touchscreen.tap(screen.width / 2, screen.height * 0.73);
      await sleep(500);
    }
    log(`phone: back paused and resumed the level; it ended ${end.match[1]} with a vibration`);

    // Turned to landscape: the game in the middle, bars on both sides.
    await page.setViewport({ ...screen, width: 640, height: 360, isLandscape: true });
    const wide = await pollUntil(() => page.evaluate(() => [Module.canvas.width, Module.canvas.height]),
                                 (size) => size.join('x') === '1920x1080', 10);
    if (wide.join('x') !== '1920x1080') throw new Error(`in landscape the canvas has ${wide.join(' x ')} pixels`);
    const dark = (r, g, b) => r + g + b < 20;
    // The game keeps at most a 3:4 shape: 270 of the 640 CSS pixels, with 185 of bar each side,
    // once it has drawn a frame at the new size.
    const letterBoxed = (shown) => shown.leftBar >= 0.95 * 170 * 360 && shown.rightBar >= 0.95 * 170 * 360 &&
                                   shown.middle >= 0.5 * 180 * 280;
    const { leftBar, rightBar, middle } = await pollUntil(async () => ({
      leftBar: await countPixels(page, [0, 0, 170, 360], dark),
      rightBar: await countPixels(page, [470, 0, 640, 360], dark),
      middle: await countPixels(page, [230, 40, 410, 320], (r, g, b) => !dark(r, g, b)),
    }), letterBoxed, 10);
    if (!letterBoxed({ leftBar, rightBar, middle })) {
      throw new Error(`landscape is not the letter-boxed game (bars ${leftBar}, ${rightBar}; middle ${middle})`);
    }
    log('phone: landscape shows the game letter-boxed');
  } catch (error) {
    if (page) await page.screenshot({ path: path.join(folder, 'phone-failure.png') }).catch(() => {});
    throw error;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = { phoneScreen };
