// Browser tests of the web build: the page in headless Chromium, driven through the
// DevTools protocol.
//   node run.mjs PAGE_FOLDER [--expect-summary JSON] [--figures OUT_FOLDER]
// PAGE_FOLDER is the built page; --expect-summary the summary line of the native build's
// replay of level 1; --figures also takes the screenshots and timings for the release notes.
// Exits 1 when a check fails.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer, { KnownDevices } from 'puppeteer-core';

const args = process.argv.slice(2);
const pageDir = args[0];
const option = (name) => {
  const i = args.indexOf(name);
  return i > 0 ? args[i + 1] : undefined;
};
const expected = option('--expect-summary') ? JSON.parse(option('--expect-summary')) : null;
const figuresDir = option('--figures');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page's server: the built folder, nothing outside it ---------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.mp3': 'audio/mpeg', '.json': 'application/json' };
const root = path.resolve(pageDir);
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.resolve(root, '.' + (name === '/' ? '/index.html' : name));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end('not found');
    return;
  }
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
  // Compressed, as a web server gives the page (the music is compressed already).
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && !file.endsWith('.mp3')) {
    if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file)));
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' }).end(gzipped.get(file));
    return;
  }
  res.writeHead(200, headers);
  fs.createReadStream(file).pipe(res);
});
const gzipped = new Map();
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Software WebGL on a machine without a GPU; the default autoplay policy, named so that
  // the audio checks do not depend on it.
  args: ['--no-sandbox', '--enable-unsafe-swiftshader',
         '--autoplay-policy=document-user-activation-required'],
});

// ---- helpers ---------------------------------------------------------------------------
// Page state is read through the protocol with userGesture false: puppeteer's own evaluate
// counts as a gesture and would start the audio.
const sessions = new Map();
async function ev(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const r = await sessions.get(page).send('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails)
    throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
  return r.result.value;
}
async function until(page, expression, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await ev(page, expression)) return true;
    await sleep(50);
  }
  return false;
}
const audioState = (page) =>
  ev(page, "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
const firstFrame = (page, ms = 60000) =>
  until(page, "typeof Module !== 'undefined' && Module.firstFrameMs > 0", ms);

// Opens the page; `log` gathers the console, and `summary` resolves with the run's summary.
async function open(query, setup) {
  const page = await browser.newPage();
  const log = [];
  let resolveSummary;
  const summary = new Promise((r) => { resolveSummary = r; });
  page.on('console', (m) => {
    log.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'log' && m.text().startsWith('{"'))
      try { resolveSummary(JSON.parse(m.text())); } catch { /* not the summary */ }
  });
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  page.on('requestfailed', (r) => log.push(`requestfailed: ${r.url()}`));
  if (setup) await setup(page);
  await page.goto(base + query, { waitUntil: 'load' });
  return { page, log, summary };
}
const errorsIn = (log) => log.filter((l) => /^(error|pageerror|requestfailed)/.test(l));
const within = (promise, ms, what) =>
  Promise.race([promise, sleep(ms).then(() => { throw new Error(`no ${what} within ${ms / 1000} s`); })]);

const checks = [];
async function check(name, body) {
  const t0 = Date.now();
  try {
    const detail = await body();
    checks.push({ name, ok: true });
    console.log(`ok    ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)${detail ? ': ' + detail : ''}`);
  } catch (e) {
    checks.push({ name, ok: false });
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}
function expect(cond, message) {
  if (!cond) throw new Error(message);
}

// ---- checks ----------------------------------------------------------------------------
await check('the main menu loads with no console error and no sound before a gesture', async () => {
  const { page, log } = await open('', (p) => p.setViewport({ width: 1280, height: 720 }));
  expect(await firstFrame(page), 'no first frame');
  await sleep(3000);
  const audio = await audioState(page);
  const loadingGone = await ev(page, "document.getElementById('loading').hidden");
  await page.close();
  expect(errorsIn(log).length === 0, 'console errors: ' + errorsIn(log).join(' | '));
  expect(loadingGone, 'the loading screen is still shown');
  expect(audio === 'suspended', `audio is ${audio} before any gesture`);
});

await check('level 1 is completed by its replay, as on the desktop', async () => {
  const { page, log, summary } = await open('?level=1&autoplay&quit-on-end',
    (p) => p.setViewport({ width: 1280, height: 720 }));
  const line = await within(summary, 240000, 'summary line');
  await page.close();
  expect(line.completed === true && line.percent === 100, 'not completed: ' + JSON.stringify(line));
  if (expected)
    expect(line.percent === expected.percent && line.completed === expected.completed &&
           line.jumps === expected.jumps,
           `the desktop gives ${JSON.stringify(expected)}, the page ${JSON.stringify(line)}`);
  expect(errorsIn(log).length === 0, 'console errors: ' + errorsIn(log).join(' | '));
  return `${line.percent} %, ${line.jumps} jumps`;
});

await check('a tap under phone emulation jumps and starts the sound', async () => {
  const { page, log, summary } = await open('?level=1&seconds=6',
    (p) => p.emulate(KnownDevices['Pixel 5']));
  expect(await firstFrame(page), 'no first frame');
  await sleep(2500);
  const before = await audioState(page);
  const box = await ev(page, "JSON.parse(JSON.stringify(document.getElementById('canvas').getBoundingClientRect()))");
  await page.touchscreen.tap(box.width * 0.5, box.height * 0.6);
  await sleep(500);
  const after = await audioState(page);
  const line = await within(summary, 60000, 'summary line');
  await page.close();
  expect(before === 'suspended', `audio is ${before} before the tap`);
  expect(after === 'running', `audio is ${after} after the tap`);
  expect(line.jumps >= 1, 'no jump: ' + JSON.stringify(line));
  expect(errorsIn(log).length === 0, 'console errors: ' + errorsIn(log).join(' | '));
});

await check('the menus work by touch: a tap on Play opens the level list', async () => {
  const { page, log, summary } = await open('?seconds=6', (p) => p.emulate(KnownDevices['Pixel 5']));
  expect(await firstFrame(page), 'no first frame');
  await sleep(2500);
  const view = page.viewport();
  // Play sits in the middle of the main menu.
  await page.touchscreen.tap(view.width / 2, view.height / 2);
  const line = await within(summary, 60000, 'summary line');
  await page.close();
  expect(line.scene === 'LevelSelect', 'the run ended in ' + line.scene);
  expect(errorsIn(log).length === 0, 'console errors: ' + errorsIn(log).join(' | '));
});

// Ways a player puts the level away: each pauses it, and the page stays where it is.
const putAway = {
  'the back gesture': (page) => page.goBack(),
  'another tab': async (page) => {
    const other = await browser.newPage();
    await sleep(1500);
    await page.bringToFront();
    await other.close();
  },
};
for (const [how, act] of Object.entries(putAway)) {
  await check(`${how} pauses the level and the page stays`, async () => {
    const { page, summary } = await open('?level=1&seconds=8',
      (p) => p.emulate(KnownDevices['Pixel 5 landscape']));
    expect(await firstFrame(page), 'no first frame');
    const address = page.url();
    await sleep(1500);
    // The first gesture gives the page the history entry the back gesture returns to.
    const view = page.viewport();
    await page.touchscreen.tap(view.width / 2, view.height / 2);
    await sleep(1000);
    await act(page);
    const line = await within(summary, 60000, 'summary line');
    const after = page.url();
    await page.close();
    expect(after === address, `the page went from ${address} to ${after}`);
    // Game time stops with the pause; the run goes on for its 8 s of real time.
    expect(line.seconds < 6, `the level ran on for ${line.seconds} s of its 8 s`);
  });
}

await check('progress survives a reload of the page', async () => {
  // The total of attempts the game keeps: each run of a level adds one to what it read.
  const totalAttempts = (page) => ev(page, `(() => {
    const store = JSON.parse(new TextDecoder().decode(
      FS.readFile('/libsdl/Bontu/Beatrunner/settings.json')));
    return JSON.parse(store.GAME_DATA).starData.find((s) => s.id === 1).parameter;
  })()`);
  const first = await open('?level=1&seconds=2', (p) => p.setViewport({ width: 1280, height: 720 }));
  await within(first.summary, 60000, 'summary line');
  // Copied to the browser's storage after the run's last save.
  expect(await until(first.page, 'Module.savesStored > 0', 10000), 'the saves were not stored');
  const before = await totalAttempts(first.page);
  let again;
  const next = new Promise((r) => { again = r; });
  first.page.on('console', (m) => {
    if (m.text().startsWith('{"')) again(JSON.parse(m.text()));
  });
  await first.page.reload({ waitUntil: 'load' });
  await within(next, 60000, 'summary line after the reload');
  expect(await until(first.page, 'Module.savesStored > 0', 10000), 'the saves were not stored');
  const after = await totalAttempts(first.page);
  await first.page.close();
  expect(before >= 1 && after === before + 1,
         `total attempts ${before} before the reload and ${after} after`);
});

await check('a missing data file gives a clear message on the page', async () => {
  const { page } = await open('', async (p) => {
    await p.setRequestInterception(true);
    p.on('request', (r) => (r.url().endsWith('/index.data')
      ? r.respond({ status: 404, body: 'not found' }) : r.continue()));
  });
  const shown = await until(page, "!document.getElementById('message').hidden", 20000);
  const text = await ev(page, "document.getElementById('message').textContent");
  await page.close();
  expect(shown, 'no message shown');
  expect(/could not be loaded/.test(text) && /reload/i.test(text), 'message: ' + text);
});

// ---- figures (not checks) --------------------------------------------------------------
if (figuresDir) {
  fs.mkdirSync(figuresDir, { recursive: true });
  const figures = {};
  const views = {
    desktop: (p) => p.setViewport({ width: 1280, height: 720 }),
    portrait: (p) => p.emulate(KnownDevices['Pixel 5']),
    landscape: (p) => p.emulate(KnownDevices['Pixel 5 landscape']),
  };
  for (const [name, setup] of Object.entries(views)) {
    const menu = await open('', setup);
    await firstFrame(menu.page);
    await sleep(4000);
    await menu.page.screenshot({ path: `${figuresDir}/menu-${name}.png` });
    await menu.page.close();
    const level = await open('?level=1&autoplay', setup);
    await firstFrame(level.page);
    await sleep(31000);
    await level.page.screenshot({ path: `${figuresDir}/level1-30s-${name}.png` });
    if (name === 'desktop') {
      const t = (await ev(level.page, 'Module.frameTimes.slice(-1200)')).sort((a, b) => a - b);
      figures.level1FrameMs = { median: t[t.length >> 1], p95: t[Math.floor(t.length * 0.95)],
                                max: t[t.length - 1], frames: t.length };
    }
    await level.page.close();
  }
  // First frame over a slow network: 50 Mbit/s, 40 ms latency, nothing cached.
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const slow = await open('', async (p) => {
      await p.setViewport({ width: 1280, height: 720 });
      await p.setCacheEnabled(false);
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
        downloadThroughput: 50e6 / 8, uploadThroughput: 50e6 / 8 });
    });
    await firstFrame(slow.page);
    runs.push(Math.round(await ev(slow.page, 'Module.firstFrameMs')));
    await slow.page.close();
  }
  figures.firstFrameMsAt50Mbit = runs;
  fs.writeFileSync(`${figuresDir}/figures.json`, JSON.stringify(figures, null, 1) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
}

await browser.close();
server.close();
const failed = checks.filter((c) => !c.ok).length;
console.log(`${checks.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
