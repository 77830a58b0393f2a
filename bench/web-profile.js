// Where a phone-class frame's time goes: the same page as bench/web-report.js's phone-class run
// (a 1080 x 2340 canvas at a pixel ratio of 3, the CPU slowed four times, the bot on the busiest
// level), recorded with chromium's tracing for a few seconds of play, then summed per thread of
// every process (the page's main thread, the GPU process that rasterises the WebGL calls, the
// compositor) and per task name on each, in milliseconds per drawn frame.
// Usage: node bench/web-profile.js [build folder] [--level LOCATION:LEVEL] [--seconds N]
//                                  [--throttle N] [--ratio R] [--trace FILE]
//   (--trace keeps the whole trace as JSON, for chromium's trace viewer or Perfetto)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

const web = path.join(__dirname, '..', 'web');
const { sleep, launch, Console, storeProgress } = require(path.join(web, 'browser.js'));
const { serve } = require(path.join(web, 'serve.js'));
const { busiestLevel } = require('./web-levels.js');

const categories = [
  '-*', 'toplevel', 'gpu', 'viz', 'cc', 'blink', 'v8', 'devtools.timeline', 'benchmark',
  'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame',
];

function parseArguments(argv) {
  const options = { folder: path.join(__dirname, '..', 'build', 'web'), level: null,
                    seconds: 8, throttle: 4, ratio: 3, trace: null };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--level') options.level = argv[++i];
    else if (argv[i] === '--seconds') options.seconds = Number(argv[++i]);
    else if (argv[i] === '--throttle') options.throttle = Number(argv[++i]);
    else if (argv[i] === '--ratio') options.ratio = Number(argv[++i]);
    else if (argv[i] === '--trace') options.trace = argv[++i];
    else options.folder = argv[i];
  }
  options.folder = path.resolve(options.folder);
  return options;
}

// CPU time (user and system, milliseconds) of each of the browser's processes by kind: the
// GPU process's includes the software rasteriser's worker threads, which trace no events, and
// neither it nor the page's count the time a loaded machine kept them waiting.
function processTimes(browserPid) {
  const tick = 1000 / 100;  // clock ticks are 1/100 s on Linux
  const children = new Map();
  const stats = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      stats.set(Number(entry), { parent, ms: (Number(fields[11]) + Number(fields[12])) * tick });
    } catch (e) {
      // gone meanwhile
    }
  }
  const kinds = {};
  const isOurs = (pid) => {
    for (let at = pid; at > 1 && stats.has(at); at = stats.get(at).parent) if (at === browserPid) return true;
    return false;
  };
  for (const [pid, stat] of stats) {
    if (!isOurs(pid)) continue;
    let kind = 'browser';
    try {
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = command.match(/--type=([a-z-]+)/);
      if (type) kind = type[1] === 'utility' ? 'utility' : type[1];
    } catch (e) {
      // gone meanwhile
    }
    kinds[kind] = (kinds[kind] || 0) + stat.ms;
  }
  return kinds;
}

// Per thread: the time its outermost tasks took, and their names by time spent.
function summarise(events, frames) {
  const names = new Map();  // "pid:tid" -> thread and process name
  const processNames = new Map();
  for (const event of events) {
    if (event.ph !== 'M') continue;
    if (event.name === 'thread_name') names.set(`${event.pid}:${event.tid}`, event.args.name);
    if (event.name === 'process_name') processNames.set(event.pid, event.args.name);
  }
  const threads = new Map();
  const spans = events.filter((event) => event.ph === 'X' && event.dur > 0)
                      .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  for (const event of spans) {
    const key = `${event.pid}:${event.tid}`;
    let thread = threads.get(key);
    if (!thread) {
      thread = { key, name: `${processNames.get(event.pid) || event.pid} / ${names.get(key) || event.tid}`,
                 busy: 0, end: 0, stack: [], tasks: new Map() };
      threads.set(key, thread);
    }
    // Outermost spans give the busy time; the names one and two levels in say what it was.
    while (thread.stack.length && thread.stack[thread.stack.length - 1] <= event.ts) thread.stack.pop();
    const depth = thread.stack.length;
    thread.stack.push(event.ts + event.dur);
    if (depth === 0) thread.busy += event.dur;
    if (depth <= 2) {
      const label = `${'  '.repeat(depth)}${event.name}`;
      thread.tasks.set(label, (thread.tasks.get(label) || 0) + event.dur);
    }
  }
  const perFrame = (us) => (us / 1000 / frames).toFixed(2);
  for (const thread of [...threads.values()].sort((a, b) => b.busy - a.busy).slice(0, 8)) {
    console.log(`${thread.name}: ${perFrame(thread.busy)} ms busy per frame`);
    const top = [...thread.tasks.entries()].sort((a, b) => b[1] - a[1]).slice(0, 14);
    for (const [label, us] of top) console.log(`    ${perFrame(us).padStart(7)}  ${label}`);
  }
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const server = await serve(options.folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lightfoot-profile-'));
  const browser = await launch(profile, 360, 780);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 780, deviceScaleFactor: options.ratio,
                             isMobile: true, hasTouch: true });
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: options.throttle });
    let out = new Console(page);
    await page.goto(url);
    await out.waitFor(/Game state: Start/, 120);
    const { location, level } = busiestLevel(options.level);
    await storeProgress(page, { version: 1, location, level: level - 1,
                                completeTutorial: true, money: 0 });
    await sleep(300);
    out = new Console(page);
    await page.goto(url + '?bot=1');
    const play = await out.waitFor(/Game state: Play/, 300);
    await sleep(1500);  // past the level's first seconds
    await page.evaluate(() => Module._lightfoot_frame_report());
    const mark = out.lines.length;
    const traceFile = options.trace || path.join(profile, 'trace.json');
    await page.tracing.start({ path: traceFile, categories });
    const cpuBefore = processTimes(browser.process().pid);
    await sleep(options.seconds * 1000);
    await page.evaluate(() => Module._lightfoot_frame_report());
    const cpuAfter = processTimes(browser.process().pid);
    await page.tracing.stop();
    const intervals = await out.waitFor(/Frame times \(browser\): (.*)/, 10, mark);
    const work = await out.waitFor(/Frame work \(browser\): (.*)/, 10, mark);
    console.log(`traced ${options.seconds} s of ${location} ${level} in play (from line ${play.index})`);
    console.log(`frame to frame: ${intervals.match[1]}`);
    console.log(`engine frame and drawing alone: ${work.match[1]}`);
    const frames = Number(intervals.match[1].match(/frames: (\d+)/)[1]) || 1;
    const cpu = Object.keys(cpuAfter).map((kind) =>
      `${kind} ${((cpuAfter[kind] - (cpuBefore[kind] || 0)) / frames).toFixed(2)}`);
    console.log(`CPU time per frame (ms) by process: ${cpu.join(', ')}`);
    const trace = JSON.parse(fs.readFileSync(traceFile, 'utf8'));
    summarise(trace.traceEvents || trace, frames);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error('web-profile: FAILED: ' + error.message);
  process.exit(1);
});
