// The browser build in Debian's headless Chromium: serves the page on loopback, runs
// the script driver's commands in it, checks the screenshots and the console, then
// reloads and checks that the save came back from the browser's storage.
//
//   node tests/web/run.mjs BUILD_DIR/web OUT_DIR
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, out] = [path.resolve(process.argv[2] || 'build-web/web'), path.resolve(process.argv[3] || 'build-web/test')];
fs.mkdirSync(out, {recursive: true});

function fail(message) {
  console.error(`web test: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

// --- a static server on a free loopback port: the page, and this folder's scripts
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.script': 'text/plain'};
const generated = new Map([['/settings.json', '{}']]);  // files written by the test itself
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  if (generated.has(url.pathname)) {
    res.writeHead(200, {'Content-Type': 'text/plain'}).end(generated.get(url.pathname));
    return;
  }
  const root = url.pathname.startsWith('/scripts/') ? here : site;
  const rel = url.pathname.startsWith('/scripts/') ? url.pathname.slice('/scripts/'.length) : url.pathname.slice(1) || 'index.html';
  const file = path.resolve(root, rel);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  // Served as `make serve-web` serves it: the build's brotli or gzip copy for a browser
  // that accepts it, else gzipped here.
  const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream'};
  const accepts = req.headers['accept-encoding'] || '';
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    const copy = file + suffix;
    if (new RegExp(`\\b${encoding}\\b`).test(accepts) && fs.existsSync(copy) &&
        fs.statSync(copy).mtimeMs >= fs.statSync(file).mtimeMs) {
      res.writeHead(200, {...headers, 'Content-Encoding': encoding}).end(fs.readFileSync(copy));
      return;
    }
  }
  if (/\bgzip\b/.test(accepts) && fs.statSync(file).size >= 1024) {
    res.writeHead(200, {...headers, 'Content-Encoding': 'gzip'}).end(gzipped(file));
    return;
  }
  res.writeHead(200, headers);
  fs.createReadStream(file).pipe(res);
});
const gzipCache = new Map();  // path -> [mtime, bytes]
function gzipped(file) {
  const mtime = fs.statSync(file).mtimeMs, kept = gzipCache.get(file);
  if (kept && kept[0] === mtime) return kept[1];
  const bytes = zlib.gzipSync(fs.readFileSync(file), {level: 6});
  gzipCache.set(file, [mtime, bytes]);
  return bytes;
}
await new Promise(r => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- the browser: Debian's, found on PATH or in SLOTS_CHROMIUM
function findChromium() {
  if (process.env.SLOTS_CHROMIUM) return process.env.SLOTS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  fail('no chromium on PATH (set SLOTS_CHROMIUM)');
}
const args = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args,
  userDataDir: fs.mkdtempSync(path.join(out, 'profile-'))});

// Presses where the script asks: its n-th printed "x,y" (canvas units from the centre,
// y up) is pressed with `press` once it appears.
async function pressWhenAsked(page, presses) {
  const scale = Math.min(page.viewport().width / 1920, page.viewport().height / 1080);
  for (let n = 0; n < presses.length; ++n) {
    const handle = await page.waitForFunction(k => {
      const points = (Module.slotsOut || []).filter(([, t]) => /^-?[\d.]+,-?[\d.]+$/.test(t.trim()));
      return points.length > k && points[k][1].trim();
    }, {timeout: 60000}, n);
    const [x, y] = (await handle.jsonValue()).split(',').map(Number);
    const px = page.viewport().width / 2 + x * scale, py = page.viewport().height / 2 - y * scale;
    await presses[n](px, py);
  }
}

// Runs one script in a fresh load of the page; returns its console and timings.
async function runScript(page, script, shots, presses = [], query = '') {
  const consoleLines = [];
  const errors = [];
  const onConsole = m => {
    consoleLines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') errors.push(m.text());
  };
  const onError = e => errors.push(String(e.message || e));
  page.on('console', onConsole);
  page.on('pageerror', onError);
  const started = Date.now();
  await page.goto(`${origin}/index.html?script=/scripts/${script}${query ? '&' + query : ''}`, {waitUntil: 'load'});
  const firstFrame = await page.waitForFunction(() => window.Module && Module.slotsFirstFrame, {timeout: 60000})
    .then(() => Date.now() - started);
  await pressWhenAsked(page, presses);
  await page.waitForFunction(() => window.Module && Module.slotsScriptStatus !== undefined, {timeout: 240000});
  const status = await page.evaluate(() => Module.slotsScriptStatus);
  // The save reaches the browser's storage asynchronously: wait for the copy to end.
  await page.waitForFunction(() => !Module.slotsSyncing, {timeout: 30000});
  fs.writeFileSync(path.join(out, script.replace(/\.script$/, '.console.txt')), consoleLines.join('\n') + '\n');
  if (status !== 0) fail(`${script}: the script ended with status ${status} (see ${script.replace(/\.script$/, '.console.txt')})`);
  for (const shot of shots) {
    const bytes = await page.evaluate(p => Array.from(FS.readFile(p)), `/shots/${shot}`)
      .catch(() => fail(`${script}: no screenshot ${shot}`));
    fs.writeFileSync(path.join(out, shot), Buffer.from(bytes));
  }
  const frames = await page.evaluate(() => Module.slotsFrameWork || []);
  const printed = await page.evaluate(() => Module.slotsOut || []);
  page.off('console', onConsole);
  page.off('pageerror', onError);
  fs.writeFileSync(path.join(out, script.replace(/\.script$/, '.console.txt')), consoleLines.join('\n') + '\n');
  if (status !== 0) fail(`${script}: the script ended with status ${status} (see ${script}.console.txt)`);
  if (errors.length) fail(`${script}: the console shows errors:\n  ${errors.join('\n  ')}`);
  return {firstFrame, frames, printed};
}

// A minimal PNG reader (8-bit RGB/RGBA, no interlace): enough for the game's own screenshots.
function readPng(file) {
  const b = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < b.length) {
    const len = b.readUInt32BE(pos), type = b.toString('ascii', pos + 4, pos + 8);
    const data = b.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) fail(`${file}: unsupported PNG`);
      channels = {2: 3, 6: 4}[data[9]] || fail(`${file}: unsupported PNG colour type`);
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? px[y * stride + x - channels] : 0, up = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + up - c, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
      const pred = [0, a, up, (a + up) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? up : c][f];
      px[y * stride + x] = (row[x] + pred) & 255;
    }
  }
  return {width, height, at: (x, y) => Array.from(px.subarray((y * width + x) * channels, (y * width + x) * channels + 3))};
}

// What a player must see: a picture, not a blank or one-colour canvas; gold somewhere.
function checkShot(file, {minColours = 200, gold = true} = {}) {
  const img = readPng(path.join(out, file));
  const colours = new Set();
  let goldPixels = 0;
  for (let y = 0; y < img.height; y += 2) for (let x = 0; x < img.width; x += 2) {
    const [r, g, b] = img.at(x, y);
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    if (r > 200 && g > 150 && g < 230 && b < 110) ++goldPixels;
  }
  if (colours.size < minColours) fail(`${file}: only ${colours.size} colours: the frame looks blank`);
  if (gold && goldPixels < 200) fail(`${file}: no gold (coins, frames) in the frame`);
  console.log(`${file}: ${img.width}x${img.height}, ${colours.size} colours, ${goldPixels} gold pixels`);
}

// Put in the page before its own script: every long task, and the longest time the
// page went without an animation frame (what a player sees as a frozen page).
function watchTheMainThread() {
  const blocks = window.slotsBlocks = {longTasks: [], longestGap: 0, gapAt: 0};
  try {
    new PerformanceObserver(list => {
      for (const e of list.getEntries()) blocks.longTasks.push([e.startTime, e.duration]);
    }).observe({type: 'longtask', buffered: true});
  } catch { /* no long-task timing in this browser: the gaps still count */ }
  let last = 0;
  const tick = now => {
    if (last && now - last > blocks.longestGap) [blocks.longestGap, blocks.gapAt] = [now - last, last];
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// A first visit up to the lobby at a CPU slowdown (4: about a mid-range phone): the time
// to the lobby, what came down before it (compressed, file by file) and the longest
// block of the main thread until every sound clip is made.
async function startUp(rate) {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  try {
    await p.setViewport({width: 1280, height: 720});
    await p.evaluateOnNewDocument(watchTheMainThread);
    const cdp = await p.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    const r = await runScript(p, 'lobby.script', []);
    const marks = r.printed.filter(([, t]) => /^\d+$/.test(t.trim()));
    if (marks.length !== 3) fail(`lobby.script printed ${marks.length} of its 3 lines`);
    const [lobby, late, clips] = [marks[0][0], Number(marks[1][1]), marks[2][0]];
    const seen = await p.evaluate(lobbyAt => {
      const files = {};
      for (const e of [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]) {
        if (e.responseEnd > lobbyAt) continue;
        const name = new URL(e.name).pathname.slice(1) || 'index.html';
        files[name] = (files[name] || 0) + e.encodedBodySize;
      }
      const tasks = slotsBlocks.longTasks;
      return {files, longTasks: tasks.length, longestTask: Math.max(0, ...tasks.map(([, d]) => d)),
        longestGap: slotsBlocks.longestGap, gapAt: slotsBlocks.gapAt};
    }, lobby);
    const before = Object.values(seen.files).reduce((a, b) => a + b, 0);
    return {cpuSlowdown: rate, lobbyMs: Math.round(lobby), firstFrameMs: r.firstFrame,
      clipsMadeMs: Math.round(clips), lobbyClipsLate: late,
      longestTaskMs: Math.round(seen.longestTask), longTasks: seen.longTasks,
      longestFrameGapMs: Math.round(seen.longestGap), gapAtMs: Math.round(seen.gapAt),
      bytesBeforeLobby: before, files: seen.files};
  } finally {
    await context.close();
  }
}

let status = 0;
try {
  // Start-up first, on a quiet browser: at full speed, then at 4x slowdown.
  const startUps = [await startUp(1), await startUp(4)];
  console.log('start-up to the lobby (first visit):');
  console.table(startUps.map(({files, ...rest}) => rest));
  console.log('downloaded before the lobby, compressed bytes by file:');
  console.table(Object.fromEntries(Object.entries(startUps[0].files).map(([f, n]) => [f, {bytes: n}])));

  // SLOTS_WEB_ONLY=startup: only the start-up figures (while working on them).
  if (process.env.SLOTS_WEB_ONLY === 'startup') throw new Error('done');

  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  const first = await runScript(page, 'first-visit.script', ['lobby.png', 'seven-slots.png', 'spinning.png']);
  for (const s of ['lobby.png', 'seven-slots.png', 'spinning.png']) checkShot(s);
  // The balance the first visit ended with must come back after a reload.
  const numbers = first.printed.filter(([, text]) => /^-?\d+(\.\d+)?$/.test(text.trim()));
  if (numbers.length < 3) fail('first-visit.script printed no frame marks and balance');
  const [spinFrom, spinTo] = [numbers[0][0], numbers[1][0]];
  const coins = numbers[numbers.length - 1][1].trim();
  generated.set('/scripts/after-reload.script', [
    '# Written by run.mjs: the reloaded page shows the balance the last visit saved.',
    'wait 60 until scene == GameLobby', 'wait 1.5', `assert coins == ${coins}`,
    'screenshot /shots/lobby-again.png', ''].join('\n'));
  const again = await runScript(page, 'after-reload.script', ['lobby-again.png']);
  checkShot('lobby-again.png');
  console.log(`balance after the reload: ${coins}, as saved`);
  // A real mouse click opens a machine; a real touch goes back to the lobby.
  await page.setViewport({width: 1280, height: 720, hasTouch: true});
  // Then the window turns to portrait, and the game must draw at that shape.
  await runScript(page, 'real-input.script', ['portrait.png'], [
    (x, y) => page.mouse.click(x, y, {delay: 80}),
    (x, y) => page.touchscreen.tap(x, y),
    () => page.setViewport({width: 720, height: 1280, hasTouch: true}),
  ]);
  console.log('mouse click and touch tap: taken by the game');
  const portrait = readPng(path.join(out, 'portrait.png'));
  if (portrait.width >= portrait.height) fail(`portrait.png is ${portrait.width}x${portrait.height}: the game kept the old shape`);
  checkShot('portrait.png');

  // --- every window shape, in a page of its own storage: tests/sdl/shapes.script asks
  // for each size (`window WxH`) and the test gives the page that viewport.
  generated.set('/scripts/shapes.script', fs.readFileSync(path.join(here, '..', 'sdl', 'shapes.script'), 'utf8'));
  const fresh = async (viewport, query = '') => {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    await p.setViewport(viewport);
    return {context, page: p, query};
  };
  {
    const {context, page: p} = await fresh({width: 1280, height: 720});
    const sizes = [];
    let done = false;
    const follow = (async () => {
      while (!done) {
        const want = await p.evaluate(() => {
          const w = window.Module && Module.slotsWantSize;
          if (w) Module.slotsWantSize = null;
          return w;
        }).catch(() => null);
        if (want) {
          sizes.push(`${want[0]}x${want[1]}`);
          await p.setViewport({width: want[0], height: want[1]});
        }
        await new Promise(r => setTimeout(r, 100));
      }
    })();
    const started = Date.now();
    try {
      await runScript(p, 'shapes.script', []);
    } finally {
      done = true;
      await follow;
      await context.close();
    }
    const shapes = [...new Set(sizes)];
    if (shapes.length < 10) fail(`shapes.script: only ${shapes.length} window shapes were asked for`);
    console.log(`every shape in the browser: ${shapes.join(', ')}: each control drawn whole inside (${((Date.now() - started) / 1000).toFixed(0)} s)`);
  }

  // --- a phone's keyboard: a finger on the e-mail field focuses the page's element for it,
  // of the e-mail kind; typed text reaches the game; Tab goes on to the password.
  {
    const {context, page: p} = await fresh({width: 390, height: 844, isMobile: true, hasTouch: true});
    const seen = {};
    try {
      await runScript(p, 'keyboard.script', [], [async (x, y) => {
        await p.touchscreen.tap(x, y);
        await p.waitForFunction(() => document.activeElement && document.activeElement.tagName === 'INPUT', {timeout: 20000});
        seen.email = await p.evaluate(() => [document.activeElement.type, document.activeElement.inputMode]);
        // The phone's keyboard, as the page sees it open: the visual viewport shrinks to
        // above it. Headless Chromium has none, so its height is set here; the game must
        // slide the field up, and its element with it, above the keyboard's top.
        const keyboard = 480;
        seen.rest = await p.evaluate(() => document.activeElement.getBoundingClientRect().bottom);
        await p.evaluate(k => {
          const vv = window.visualViewport, h = innerHeight - k;
          Object.defineProperty(vv, 'height', {configurable: true, get: () => h});
          vv.dispatchEvent(new Event('resize'));
        }, keyboard);
        await p.waitForFunction(k => document.activeElement.getBoundingClientRect().bottom <= innerHeight - k,
                                {timeout: 20000}, keyboard);
        seen.lifted = await p.evaluate(() => document.activeElement.getBoundingClientRect().bottom);
        seen.box = await p.evaluate(() => { const r = document.activeElement.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
        await p.screenshot({path: path.join(out, 'keyboard-up.png')});
        await p.evaluate(() => {
          delete window.visualViewport.height;  // the prototype's again: the keyboard went
          window.visualViewport.dispatchEvent(new Event('resize'));
        });
        await p.waitForFunction(r => Math.abs(document.activeElement.getBoundingClientRect().bottom - r) < 1,
                                {timeout: 20000}, seen.rest);
        await p.keyboard.type('player1@example.com', {delay: 20});
        await p.keyboard.press('Tab');
        await p.waitForFunction(() => document.activeElement && document.activeElement.type === 'password', {timeout: 20000});
        seen.password = await p.evaluate(() => [document.activeElement.type, document.activeElement.inputMode]);
        await p.keyboard.type('secret-pass-1', {delay: 20});
        await p.keyboard.press('Enter');
      }]);
    } finally {
      await context.close();
    }
    if (!seen.email || seen.email[0] !== 'email' || seen.email[1] !== 'email') fail(`the e-mail field's element is ${seen.email}`);
    if (!seen.password || seen.password[0] !== 'password') fail(`the password field's element is ${seen.password}`);
    if (!(seen.lifted < seen.rest)) fail(`the e-mail field did not slide up above the keyboard: ${seen.rest} then ${seen.lifted}`);
    checkShot('keyboard-up.png');
    {
      // The field itself is drawn where its element now is: its dark plate at the centre.
      const shot = readPng(path.join(out, 'keyboard-up.png'));
      const [x, y, w, h] = seen.box;
      const [r, g, b] = shot.at(Math.round(x + w / 2), Math.round(y + h / 2));
      if (r + g + b > 200) fail(`keyboard-up.png: no field drawn at its element (${x},${y} ${w}x${h}): rgb(${r},${g},${b})`);
    }
    console.log(`phone keyboard: a tap on the e-mail field focused an ${seen.email.join('/')} element; Tab a ${seen.password[0]} one; typed text reached the game; with a 480-pixel keyboard the field's foot went from ${seen.rest.toFixed(0)} to ${seen.lifted.toFixed(0)} of 844 and came back`);
  }

  // --- frame times of a spin at device pixel ratio 1, 2 and 3: the page as it ships
  // (pixel ratio capped to the frame budget) and at the device's full ratio.
  const frameTimes = {};
  for (const ratio of [1, 2, 3]) for (const mode of ['capped', 'full']) {
    if (ratio === 1 && mode === 'full') continue;
    const {context, page: p} = await fresh({width: 1280, height: 720, deviceScaleFactor: ratio});
    try {
      const r = await runScript(p, 'spin.script', [], [], mode === 'full' ? 'ratio=full' : '');
      const marks = r.printed.filter(([, t]) => /^\d+$/.test(t.trim())).map(([t]) => t);
      const during = r.frames.filter(([t]) => t >= marks[0] && t <= marks[1]);
      const work = during.map(([, w]) => w).sort((a, b) => a - b);
      const gaps = during.slice(1).map(([t], i) => t - during[i][0]).sort((a, b) => a - b);
      const at = (list, q) => list.length ? list[Math.min(list.length - 1, Math.floor(q * list.length))] : NaN;
      const cap = await p.evaluate(() => Module.slotsPixelRatioCap || 'none');
      frameTimes[`ratio ${ratio} ${mode}`] = {capAfter: cap, frames: during.length,
        fps: gaps.length ? +(1000 / at(gaps, 0.5)).toFixed(1) : NaN,
        workMedianMs: +at(work, 0.5).toFixed(2), workP95Ms: +at(work, 0.95).toFixed(2),
        frameMedianMs: +at(gaps, 0.5).toFixed(2), frameP95Ms: +at(gaps, 0.95).toFixed(2)};
    } finally {
      await context.close();
    }
  }
  console.log('spin frame times by device pixel ratio:');
  console.table(frameTimes);

  // --- Lucky Farm's mill turning, at pixel ratio 1: the game's own work per frame.
  let mill;
  {
    const {context, page: p} = await fresh({width: 1280, height: 720});
    try {
      const r = await runScript(p, 'mill.script', []);
      const marks = r.printed.filter(([, t]) => /^\d+$/.test(t.trim())).map(([t]) => t);
      const during = r.frames.filter(([t]) => t >= marks[0] && t <= marks[1]);
      const work = during.map(([, w]) => w).sort((a, b) => a - b);
      const gaps = during.slice(1).map(([t], i) => t - during[i][0]).sort((a, b) => a - b);
      const at = (list, q) => list.length ? list[Math.min(list.length - 1, Math.floor(q * list.length))] : NaN;
      mill = {frames: during.length, fps: +(1000 / at(gaps, 0.5)).toFixed(1),
        workP50Ms: +at(work, 0.5).toFixed(2), workP90Ms: +at(work, 0.9).toFixed(2),
        workMaxMs: +at(work, 1).toFixed(2), framesOver20Ms: gaps.filter(g => g > 20).length};
      if (during.length < 60) fail(`mill.script: only ${during.length} frames while the mill turned`);
    } finally {
      await context.close();
    }
  }
  console.log('the mill turning (pixel ratio 1):');
  console.table({mill});

  // The account server answers a page from an origin it lists, and no other page.
  const serverBin = process.env.SLOTS_SERVER;
  if (serverBin) {
    const {spawn} = await import('node:child_process');
    const data = fs.mkdtempSync(path.join(out, 'accounts-'));
    const server = spawn(serverBin, ['--data', data, '--port', '0', '--insecure-fast-hashing',
      '--allow-origin', origin], {stdio: ['ignore', 'pipe', 'inherit']});
    const port = await new Promise((resolve, reject) => {
      server.stdout.on('data', d => { const m = /listening on (\d+)/.exec(String(d)); if (m) resolve(m[1]); });
      server.on('exit', code => reject(new Error(`slots-server ended with ${code}`)));
    });
    try {
      const ask = (url) => page.evaluate(u => fetch(u).then(r => r.status, e => String(e)), url);
      const listed = await ask(`http://127.0.0.1:${port}/health`);
      if (listed !== 200) fail(`the account server refused the page's own origin: ${listed}`);
      const other = await browser.newPage();
      await other.goto(`http://localhost:${new URL(origin).port}/settings.json`);  // another origin, same site
      const unlisted = await other.evaluate(u => fetch(u).then(r => r.status, () => 'refused'), `http://127.0.0.1:${port}/health`);
      await other.close();
      if (unlisted !== 'refused') fail(`a page from an unlisted origin read the account server: ${unlisted}`);
      console.log('account server: the listed origin reads it, another origin cannot');
    } finally {
      server.kill('SIGTERM');
    }
  }
  first.frames = first.frames.filter(([t]) => t >= spinFrom && t <= spinTo).map(([, work]) => work);

  const sizes = Object.fromEntries(['index.wasm', 'index.data', 'index.js', 'index.html']
    .map(f => [f, fs.statSync(path.join(site, f)).size]));
  const gz = f => zlib.gzipSync(fs.readFileSync(path.join(site, f))).length;
  const work = first.frames.slice().sort((a, b) => a - b);
  const q = p => work.length ? work[Math.min(work.length - 1, Math.floor(p * work.length))].toFixed(2) : 'n/a';
  const figures = {
    downloadBytes: sizes, gzipBytes: {wasm: gz('index.wasm'), data: gz('index.data')},
    machinePacks: Object.fromEntries(fs.readdirSync(site).filter(f => f.endsWith('.data') && f !== 'index.data')
      .map(f => [f, {bytes: fs.statSync(path.join(site, f)).size,
        brotli: fs.existsSync(path.join(site, f + '.br')) ? fs.statSync(path.join(site, f + '.br')).size : null}])),
    brotliBytes: Object.fromEntries(['index.wasm', 'index.data', 'index.js']
      .filter(f => fs.existsSync(path.join(site, f + '.br'))).map(f => [f, fs.statSync(path.join(site, f + '.br')).size])),
    firstFrameMs: {firstLoad: first.firstFrame, reload: again.firstFrame},
    spinningFrameWorkMs: {frames: work.length, median: q(0.5), p95: q(0.95), max: q(1)},
    spinByPixelRatio: frameTimes,
    millAtPixelRatio1: mill,
    startUp: startUps,
  };
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(JSON.stringify(figures, null, 2));
  console.log('web test: passed');
} catch (e) {
  if (e.message !== 'done' || process.exitCode) {
    status = 1;
    if (!process.exitCode) console.error(e);
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(status || process.exitCode || 0);
