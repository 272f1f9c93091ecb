// What the browser tests share: a static server for the built page, headless Chromium, waits on what the
// page reports, real touches through the DevTools protocol, the save record read from IndexedDB, and
// screenshots decoded to pixels.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const PAGE_DIR = path.join(ROOT, 'build', 'web');

// Every deadline of the tests, in one place. They are far above what the page needs on a quiet machine
// (the menu shows after about 3 s): a busy or a two-core machine must not fail them. GRONDEL_WEB_SLOWER
// multiplies them all.
const SLOWER = Number(process.env.GRONDEL_WEB_SLOWER || 1) || 1;
const DEADLINES = {
  launch: 60e3,        // the browser starts
  loadingScreen: 60e3, // from the address to the loading screen's first frames
  mainMenu: 180e3,     // from the loading screen to the main menu
  menuFrames: 60e3,    // frames of the main menu before it is tapped (its opening fade)
  saved: 30e3,         // from a tap to its save record in IndexedDB
  runStart: 60e3,      // from Play to the run (the intro plays first)
  replay: 600e3,       // a replayed run of 1200 frames, to its end
  desktop: 600e3,      // the desktop program's replay of the same
};
for (const k of Object.keys(DEADLINES)) DEADLINES[k] *= SLOWER;

/// Frames the main menu plays before a test taps it: its opening fade is over by then (the desktop
/// replays tap some 100 frames after "Main" opens).
const MENU_FRAMES = 120;

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.input': 'text/plain', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.ttf': 'font/ttf', '.txt': 'text/plain' };

/// Serves the built page at / and the repository's tests/ folder at /tests/ (the recorded inputs), on
/// 127.0.0.1 at a free port. Only files inside those two folders are served. `setPageDir(dir)` serves
/// another build of the page from then on.
function serve() {
  const roots = [['/tests/', path.join(ROOT, 'tests')], ['/', PAGE_DIR]];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = null;
    for (const [prefix, dir] of roots) {
      if (!url.pathname.startsWith(prefix)) continue;
      const relative = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
      const resolved = path.resolve(dir, relative);
      if (resolved.startsWith(dir + path.sep)) file = resolved;
      break;
    }
    fs.readFile(file || '/nonexistent', (error, body) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store' });
      response.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}`,
      setPageDir(dir) { roots[1][1] = dir; } }));
  });
}

/// A phone of 19.5:9 held on its side, in CSS pixels, at twice as many device pixels (a mid-range phone's
/// screen; three times would only make SwiftShader slower). Turned upright it is PHONE_UPRIGHT.
const PHONE = { width: 844, height: 390 };
const PHONE_UPRIGHT = { width: 390, height: 844 };

/// Debian's Chromium, headless, with WebGL 2 drawn by SwiftShader, a profile of its own, and nothing that
/// reaches out of the machine. `phone`: an emulated phone instead of a desktop window (a touch screen, a
/// mobile viewport of PHONE or `viewport`, the device pixel ratio of 2).
async function launch({ phone = false, viewport = PHONE } = {}) {
  const executablePath = process.env.GRONDEL_CHROMIUM || '/usr/bin/chromium';
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'grondel-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath,
    headless: true,
    timeout: DEADLINES.launch,
    viewport: phone ? viewport : { width: 1280, height: 720 },
    ...(phone ? { isMobile: true, deviceScaleFactor: 2 } : {}),
    hasTouch: true,
    // Chromium's sandbox cannot start as root; anyone else keeps it.
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

/// Opens the page, keeping its errors (shown when a test fails) and the addresses it asks for.
async function open(context, url) {
  const page = context.pages()[0] || await context.newPage();
  page.grondelErrors = [];
  page.grondelRequests = [];
  page.removeAllListeners('pageerror');
  page.removeAllListeners('request');
  page.on('pageerror', (e) => page.grondelErrors.push(String(e.stack || e)));
  page.on('request', (r) => page.grondelRequests.push(r.url()));
  await page.goto(url, { timeout: DEADLINES.loadingScreen });
  return page;
}

/// Waits until `predicate` (run in the page, with `arg`) holds; on the deadline fails with `what` and the
/// end of the page's log.
async function waitFor(page, what, deadline, predicate, arg) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: deadline, polling: 100 });
  } catch (e) {
    const log = await page.evaluate(() => (window.grondel ? window.grondel.log.slice(-25) : ['(no page state)']))
      .catch(() => ['(the page did not answer)']);
    throw new Error(`${what}: not seen within ${deadline / 1000} s\n` +
      `page errors: ${page.grondelErrors.join('\n') || 'none'}\nthe page's last lines:\n  ${log.join('\n  ')}`);
  }
}

/// Waits for a line of the program's log that contains `text`, seen `count` times.
function waitForLine(page, text, deadline, count = 1) {
  return waitFor(page, `the line "${text}"${count > 1 ? ` ${count} times` : ''}`, deadline,
    ([t, n]) => window.grondel && window.grondel.lines(t).length >= n, [text, count]);
}

/// Waits until the game has drawn `count` more animation frames than now.
async function waitFrames(page, count, deadline) {
  const now = await page.evaluate(() => window.grondel.frames);
  await waitFor(page, `${count} frames`, deadline, (n) => window.grondel.frames >= n, now + count);
}

/// A finger on the screen at (x, y) in CSS pixels from the top left, through the DevTools protocol's
/// touch events, held for a few frames so that the game sees it down and then up.
async function tap(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await waitFrames(page, 3, DEADLINES.saved);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFrames(page, 2, DEADLINES.saved);
  await cdp.detach();
}

/// The text of a file of the page's save folder as kept in IndexedDB (null when it holds none).
function readSaved(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/save');
    request.onerror = () => reject(new Error('IndexedDB "/save" cannot be opened'));
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/' + file);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => reject(new Error('the record of ' + file + ' cannot be read'));
    };
  }), name);
}

/// Puts files into the page's save folder in IndexedDB as the page keeps them (the page must have run
/// once, which makes the database); they are what the page finds at its next load.
function writeSaved(page, files) {
  return page.evaluate((entries) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/save');
    request.onerror = () => reject(new Error('IndexedDB "/save" cannot be opened'));
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      for (const [name, text] of Object.entries(entries)) {
        // A regular file, readable and writable (0100666), as IDBFS writes one.
        store.put({ timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(text) }, '/save/' + name);
      }
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onerror = () => reject(new Error('the save folder cannot be written'));
    };
  }), files);
}

/// Waits until the save record in IndexedDB satisfies `check` (given the parsed record); returns it.
async function waitForSaved(page, what, check) {
  const until = Date.now() + DEADLINES.saved;
  let last = null;
  for (;;) {
    last = await readSaved(page, 'grondel.dat');
    if (last !== null && check(JSON.parse(last))) return JSON.parse(last);
    if (Date.now() > until) throw new Error(`${what}: the save record in IndexedDB is ${last}`);
    await page.waitForTimeout(100);
  }
}

/// A screenshot as pixels: { width, height, at(x, y) -> [r, g, b], alpha(x, y) }. Chromium (and the game's
/// icons) write 8-bit RGB or RGBA PNG without interlacing, which is all decodePng reads.
async function screenshot(page, file) {
  const png = await page.screenshot({ type: 'png' });
  if (file) fs.writeFileSync(file, png);
  return decodePng(png);
}

function decodePng(png) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
    alpha(x, y) {
      return channels === 4 ? pixels[y * stride + x * channels + 3] : 255;
    },
  };
}

/// The share of the pixels of a rectangle whose colour is within `tolerance` (per channel) of `rgb`.
function shareOf(image, rgb, tolerance, x0 = 0, y0 = 0, x1 = image.width, y1 = image.height) {
  let hits = 0, all = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      const p = image.at(x, y);
      ++all;
      if (Math.abs(p[0] - rgb[0]) <= tolerance && Math.abs(p[1] - rgb[1]) <= tolerance &&
          Math.abs(p[2] - rgb[2]) <= tolerance) ++hits;
    }
  }
  return hits / all;
}

/// How many different colours a rectangle shows (a blank or a one-colour picture has one).
function colourCount(image, x0 = 0, y0 = 0, x1 = image.width, y1 = image.height) {
  const seen = new Set();
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) seen.add(image.at(x, y).join(','));
  }
  return seen.size;
}

/// The mean difference per channel between the same rectangle of two pictures.
function difference(a, b, x0, y0, x1, y1) {
  let sum = 0, all = 0;
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const p = a.at(x, y), q = b.at(x, y);
      sum += Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);
      all += 3;
    }
  }
  return sum / all;
}

module.exports = {
  ROOT, PAGE_DIR, PHONE, PHONE_UPRIGHT, DEADLINES, MENU_FRAMES, serve, launch, open, waitFor, waitForLine, waitFrames, tap,
  readSaved, writeSaved, waitForSaved, screenshot, decodePng, shareOf, colourCount, difference,
};
