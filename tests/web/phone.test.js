// The page on an emulated phone (a touch screen, a 19.5:9 screen on its side, twice as many device pixels as
// CSS pixels): installable (its manifest and icons, maskable ones too), its own texts in the game's pixel
// face, offline after one visit with a service worker that takes a new build whole, the first tap to the full
// screen, the picture fitted from 4:3 to 21:9 and kept out of the display's cut-outs, the "turn your phone"
// picture holding the game when the phone is upright, two fingers jumping and attacking at once, each touch
// read in the very next frame, and the browser's back as the menus' back key.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./support.js');

const SHOTS = path.join(web.ROOT, 'build', 'web-test');
const BACKDROP = [18, 12, 28];
const SKY = [140, 205, 226];
const PLAY_YELLOW = [243, 194, 79];

/// Where a point of the game's 1280 x 720 picture lands on a canvas at `rect` (CSS pixels: left, top,
/// width, height): the picture keeps its height and is centred between bars on a screen wider than 16:9.
function onScreen(rect, x, y) {
  const scale = rect.height / 720;
  return { x: Math.round((rect.left || 0) + (rect.width - 1280 * scale) / 2 + x * scale),
    y: Math.round((rect.top || 0) + y * scale) };
}
const PLAY = onScreen(web.PHONE, 640, 333);

let server;
before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  server = await web.serve();
});
after(() => {
  if (server) server.server.close();
});

async function mainMenu(page, count = 1) {
  await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu, count);
  await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
}

/// The width and height a PNG says it has.
function pngSize(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG', 'not a PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test('the manifest names the game, full screen and landscape, with icons of the sizes they say (maskable ones opaque to their corners), and Chromium finds the page installable', async () => {
  const manifest = await (await fetch(server.origin + '/manifest.webmanifest')).json();
  assert.equal(manifest.name, 'Grondel');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const sizes = { any: [], maskable: [] };
  const background = manifest.background_color.match(/[0-9a-f]{2}/g).map((h) => parseInt(h, 16));
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, server.origin + '/'));
    assert.equal(response.status, 200, `${icon.src} is not served`);
    const bytes = Buffer.from(await response.arrayBuffer());
    const size = pngSize(bytes);
    assert.equal(`${size.width}x${size.height}`, icon.sizes, `${icon.src} is not of the size the manifest says`);
    assert.ok(icon.purpose in sizes, `${icon.src} is for "${icon.purpose}"`);
    sizes[icon.purpose].push(icon.sizes);
    if (icon.purpose !== 'maskable') continue;
    // A launcher crops a maskable icon to its own shape: whatever it keeps of the corners is the icon's
    // opaque background, the page's own colour, never a see-through hole.
    const image = web.decodePng(bytes);
    for (const [x, y] of [[0, 0], [size.width - 1, 0], [0, size.height - 1], [size.width - 1, size.height - 1]]) {
      assert.equal(image.alpha(x, y), 255, `${icon.src}: the corner ${x}, ${y} is see-through`);
      assert.deepEqual(image.at(x, y), background, `${icon.src}: the corner ${x}, ${y} is not the page's background`);
    }
  }
  // What phones ask for: 192 for the home screen, 512 for the splash, in both forms.
  for (const purpose of ['any', 'maskable']) {
    assert.ok(sizes[purpose].includes('192x192') && sizes[purpose].includes('512x512'),
      `"${purpose}" icons of ${sizes[purpose].join(', ')}`);
  }

  const phone = await web.launch({ phone: true });
  try {
    const page = await web.open(phone.context, server.origin + '/');
    await web.waitForLine(page, 'scene "Loading"', web.DEADLINES.loadingScreen);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.context().newCDPSession(page);
    const { errors } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'Chromium\'s reading of the manifest');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium does not offer to install the page');
  } finally {
    await phone.close();
  }
});

/// How the page sets its own texts, once the game's pixel face has come from its data: the face of #turn
/// and #about, whether the pixel face is there to draw with (a face that fails to load leaves the texts in
/// sans-serif, and document.fonts.check still says yes: its status tells), and the size and line of each
/// text shown.
function pageTexts(page) {
  return page.evaluate(async () => {
    await grondel.pixelFace;
    await document.fonts.ready;
    const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'DotGothic16');
    const shown = [...document.querySelectorAll('#turn p, #about h1, #about p, #about li')]
      .filter((e) => e.getClientRects().length > 0)
      .map((e) => ({ text: e.textContent.trim().slice(0, 20), size: getComputedStyle(e).fontSize,
        line: getComputedStyle(e).lineHeight }));
    return { turn: getComputedStyle(document.getElementById('turn')).fontFamily,
      about: getComputedStyle(document.getElementById('about')).fontFamily,
      faces: faces.map((f) => f.status), drawn: faces.length > 0 && document.fonts.check('16px "DotGothic16"'), shown };
  });
}

/// The page's texts are drawn in the pixel face, each at a multiple of 16 px on whole-pixel lines, so
/// that its dots stay whole.
async function assertPixelFace(page, where) {
  const texts = await pageTexts(page);
  for (const id of ['turn', 'about']) assert.match(texts[id], /^"?DotGothic16"?, sans-serif$/, `${where}: the face of #${id}`);
  assert.deepEqual(texts.faces, ['loaded'], `${where}: the pixel face is not there to draw with`);
  assert.equal(texts.drawn, true, `${where}: document.fonts.check of the pixel face`);
  assert.ok(texts.shown.length > 0, `${where}: no text of the page is shown`);
  for (const t of texts.shown) {
    assert.ok(parseFloat(t.size) % 16 === 0 && Number.isInteger(parseFloat(t.line)),
      `${where}: "${t.text}" is at ${t.size} on lines of ${t.line}`);
  }
}

/// Touch points through the DevTools protocol, in one session (which keeps the fingers that are down):
/// each call gives all the fingers on the screen after the change, by id.
function fingers(cdp, type, points) {
  return cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}

// The top of the hero's face in a phone's shot (in the device's pixels): the first row of his column with
// his skin in it. His skin's two tones are in no scenery of the forest, whose windmills and trees pass
// behind him.
const HERO_COLUMN = [onScreen(web.PHONE, 120, 0).x * 2, onScreen(web.PHONE, 276, 0).x * 2];
const SKIN = [[231, 168, 124], [200, 130, 90]];
function headTop(image) {
  const isSkin = (p) => SKIN.some((c) => Math.abs(p[0] - c[0]) <= 24 && Math.abs(p[1] - c[1]) <= 24 &&
    Math.abs(p[2] - c[2]) <= 24);
  for (let y = 0; y < image.height; ++y) {
    let n = 0;
    for (let x = HERO_COLUMN[0]; x < HERO_COLUMN[1]; ++x) {
      if (isSkin(image.at(x, y)) && ++n >= 3) return y;
    }
  }
  return image.height;
}

test('on a phone: the first tap fills the screen, two fingers jump and attack in a run, each touch read in the next frame; upright, the picture holds the run, which shows its pause when turned back', async () => {
  const phone = await web.launch({ phone: true });
  try {
    let page = await web.open(phone.context, server.origin + '/');
    await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu);
    // A player who has bought the jump and the jump attack, past the tutorials.
    await web.writeSaved(page, { 'grondel.dat': JSON.stringify({ jumpLevel: 1, jumpAttackLevel: 1,
      jumpTutorialCompleted: true, attackTutorialCompleted: true }) });
    await page.reload({ timeout: web.DEADLINES.loadingScreen });
    await mainMenu(page);
    const menu = await web.screenshot(page, path.join(SHOTS, 'phone-menu.png'));
    assert.ok(web.shareOf(menu, SKY, 30, 0, 0, menu.width, menu.height / 2) > 0.3, 'the main menu\'s sky is not drawn');
    await assertPixelFace(page, 'on its side');

    await web.tap(page, PLAY.x, PLAY.y);
    assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true,
      'the first tap does not fill the screen');
    await web.waitForLine(page, 'run: started', web.DEADLINES.runStart);
    await web.waitFrames(page, 30, web.DEADLINES.menuFrames);
    const wakeLock = await page.evaluate(() => grondel.wakeLock);
    const read = await page.evaluate(() => grondel.touches.length);

    // One finger on the left half jumps, a second on the right half while the first is down attacks.
    const left = { x: 150, y: 200, id: 1 }, right = { x: web.PHONE.width - 150, y: 200, id: 2 };
    const running = await web.screenshot(page, path.join(SHOTS, 'phone-run.png'));
    const cdp = await page.context().newCDPSession(page);
    await fingers(cdp, 'touchStart', [left]);
    // He is seen on his way up: a jump lasts far longer than these frames and shots, whatever the
    // machine's speed, while a shot taken at one moment may catch the attack's dive already.
    let highest = headTop(running);
    for (let i = 0; i < 4; ++i) {
      await web.waitFrames(page, 1, web.DEADLINES.saved);
      highest = Math.min(highest, headTop(await web.screenshot(page)));
    }
    await fingers(cdp, 'touchStart', [left, right]);
    await web.waitFrames(page, 6, web.DEADLINES.saved);
    const jumped = await web.screenshot(page, path.join(SHOTS, 'phone-jump-attack.png'));
    highest = Math.min(highest, headTop(jumped));
    await fingers(cdp, 'touchEnd', []);
    await web.waitFrames(page, 2, web.DEADLINES.saved);
    await cdp.detach();
    // Running, the top of his face bobs between about 330 and 375 canvas units down the screen.
    const airborne = onScreen(web.PHONE, 0, 295).y * 2;
    assert.ok(highest < airborne,
      `the hero does not jump (the top of his face goes from row ${headTop(running)} to row ${highest} at the highest, not above row ${airborne})`);
    const touches = await page.evaluate((n) => grondel.touches.slice(n), read);
    assert.equal(touches.length, 2, 'the game did not read both fingers');
    for (const t of touches) assert.equal(t.seenFrame, t.frame + 1, 'a touch was not read in the frame after its event');
    console.log(`touch to the frame that shows it: ${touches.map((t) => (t.seen - t.at).toFixed(1)).join(' and ')} ms; ` +
      `the screen kept awake in the run: ${wakeLock}`);

    // Upright: the picture shows, and nothing moves behind it; a touch on it does not reach the game.
    await page.setViewportSize(web.PHONE_UPRIGHT);
    await web.waitFor(page, 'the hold when upright', web.DEADLINES.saved, () => grondel.held);
    const pause = () => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
    await pause();  // the frame that hears the application pause runs, then none
    const heldAt = await page.evaluate(() => grondel.frames);
    const upright = await web.screenshot(page, path.join(SHOTS, 'phone-upright.png'));
    await assertPixelFace(page, 'upright');
    const picture = await page.evaluate(() => {
      const r = document.querySelector('#turn img').getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom].map((v) => Math.round(v * 2));
    });
    assert.ok(picture[2] - picture[0] >= 200 && picture[2] <= upright.width, `the picture is at ${picture}`);
    assert.ok(web.colourCount(upright, ...picture) >= 8, 'the "turn your phone" picture is blank');
    assert.ok(web.shareOf(upright, BACKDROP, 8, 0, 0, upright.width, picture[1]) > 0.95, 'the game shows around the picture');
    const finger = await page.context().newCDPSession(page);
    await fingers(finger, 'touchStart', [{ x: 195, y: 600, id: 3 }]);
    await fingers(finger, 'touchEnd', []);
    await finger.detach();
    await pause();
    assert.equal(await page.evaluate(() => grondel.frames), heldAt, 'the game goes on behind the picture');

    // Turned back: the run shows its pause and stands still until a touch.
    await page.setViewportSize(web.PHONE);
    await web.waitFrames(page, 10, web.DEADLINES.saved);
    const ground = [0, 620, jumped.width, 780];
    const paused = await web.screenshot(page, path.join(SHOTS, 'phone-paused.png'));
    await web.waitFrames(page, 30, web.DEADLINES.menuFrames);
    assert.equal(web.difference(paused, await web.screenshot(page), ...ground), 0, 'the run goes on after the phone is turned back');
    await web.tap(page, 400, 200);
    await web.waitFrames(page, 10, web.DEADLINES.menuFrames);
    assert.ok(web.difference(paused, await web.screenshot(page), ...ground) > 1, 'a touch does not end the pause');
    assert.deepEqual(page.grondelErrors, []);
  } finally {
    await phone.close();
  }
});

/// Stops a server of web.serve at once, open connections and all.
function stop(served) {
  return new Promise((resolve) => {
    served.server.close(resolve);
    served.server.closeAllConnections();
  });
}

/// Waits until `check` (run in the page, with `arg`; it may answer through a promise) holds.
async function until(page, what, deadline, check, arg) {
  const end = Date.now() + deadline;
  while (!(await page.evaluate(check, arg))) {
    if (Date.now() > end) throw new Error(`${what}: not seen within ${deadline / 1000} s`);
    await page.waitForTimeout(100);
  }
}

/// The names of the page's caches.
function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

test('after one visit the page opens to its menu with no network, and a new build takes over whole once the old page is closed', async () => {
  const own = await web.serve();
  const phone = await web.launch({ phone: true });
  const newBuild = fs.mkdtempSync(path.join(os.tmpdir(), 'grondel-new-build-'));
  try {
    let page = await web.open(phone.context, own.origin + '/');
    await mainMenu(page);
    await web.waitFor(page, 'the service worker in charge', web.DEADLINES.saved, () => navigator.serviceWorker.controller !== null);
    const version = fs.readFileSync(path.join(web.PAGE_DIR, 'sw.js'), 'latin1').match(/VERSION = '([0-9a-f]+)'/)[1];
    assert.deepEqual(await cacheNames(page), ['grondel-' + version]);

    // A new build on the host: its worker fills a cache of its own while the old page plays on the old
    // one, and serves the next start.
    for (const name of fs.readdirSync(web.PAGE_DIR)) fs.copyFileSync(path.join(web.PAGE_DIR, name), path.join(newBuild, name));
    const newVersion = 'feedfacefeedface';
    fs.writeFileSync(path.join(newBuild, 'sw.js'), fs.readFileSync(path.join(web.PAGE_DIR, 'sw.js'), 'latin1').replace(version, newVersion));
    fs.writeFileSync(path.join(newBuild, 'index.html'), fs.readFileSync(path.join(web.PAGE_DIR, 'index.html'), 'utf8')
      .replace('<title>', '<meta name="build" content="new">\n<title>'));
    own.setPageDir(newBuild);
    // The browser looks for a new worker at its own times (at a navigation, at most once a day without one
    // of the page's files changing its mind): here at once.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, 'the new build\'s worker waiting', web.DEADLINES.mainMenu,
      () => navigator.serviceWorker.getRegistration().then((r) => r !== undefined && r.waiting !== null));
    await page.reload({ timeout: web.DEADLINES.loadingScreen });
    await web.waitForLine(page, 'scene "Loading"', web.DEADLINES.loadingScreen);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="build"]')), null, 'the old page was given a file of the new build');
    // With no page of the old build open the new worker takes over (and deletes the old cache); a page
    // opened before that would be the old worker's still.
    await page.close();
    const end = Date.now() + web.DEADLINES.mainMenu;
    for (;;) {
      const caches = await Promise.all(phone.context.serviceWorkers().map((w) => w.evaluate(() => caches.keys()).catch(() => null)));
      if (caches.some((k) => k !== null && k.length === 1 && k[0] === 'grondel-' + newVersion)) break;
      if (Date.now() > end) throw new Error(`the new build's cache alone: not seen (${JSON.stringify(caches)})`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    page = await web.open(phone.context, own.origin + '/');

    // No network at all: the host is gone and the browser is offline. The new build opens to its menu.
    await stop(own);
    await phone.context.setOffline(true);
    await page.reload({ timeout: web.DEADLINES.loadingScreen });
    await mainMenu(page);
    const offline = await web.screenshot(page, path.join(SHOTS, 'phone-offline.png'));
    assert.ok(web.shareOf(offline, SKY, 30, 0, 0, offline.width, offline.height / 2) > 0.3, 'the main menu is not drawn offline');
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="build"]').content), 'new');
    await assertPixelFace(page, 'offline');
    assert.equal(await page.evaluate(() => grondel.error), null);
    assert.deepEqual(page.grondelErrors, []);
  } finally {
    await phone.close();
    await stop(own);
    fs.rmSync(newBuild, { recursive: true, force: true });
  }
});

test('the picture fits screens from 4:3 to 21:9 inside the display\'s cut-outs, and the browser\'s back leaves the tent and the board', async () => {
  const phone = await web.launch({ phone: true });
  try {
    const page = phone.context.pages()[0] || await phone.context.newPage();
    // A phone on its side with a notch on the left and rounded corners (the safe area's insets).
    const cdp = await page.context().newCDPSession(page);
    const insets = { left: 44, right: 24, top: 0, bottom: 12 };
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    await web.open(phone.context, server.origin + '/');
    await mainMenu(page);
    const canvas = () => page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height] };
    });
    for (const [name, size] of [['19.5x9', web.PHONE], ['4x3', { width: 1024, height: 768 }],
      ['16x9', { width: 800, height: 450 }], ['21x9', { width: 945, height: 405 }]]) {
      await page.setViewportSize(size);
      await web.waitFrames(page, 10, web.DEADLINES.menuFrames);
      const rect = await canvas();
      assert.deepEqual([rect.left, rect.top, rect.left + rect.width, rect.top + rect.height],
        [insets.left, insets.top, size.width - insets.right, size.height - insets.bottom], `${name}: the canvas is not the safe area`);
      assert.deepEqual(rect.pixels, [rect.width * 2, rect.height * 2], `${name}: the canvas is not drawn at the device's pixels`);
      const shot = await web.screenshot(page, path.join(SHOTS, `phone-${name}.png`));
      assert.ok(web.shareOf(shot, [0, 0, 0], 0, 0, 0, insets.left * 2, shot.height) > 0.99, `${name}: the game draws under the notch`);
      assert.ok(web.shareOf(shot, SKY, 30, insets.left * 2, 0, shot.width - insets.right * 2, shot.height / 3) > 0.2, `${name}: no sky`);
      assert.ok(web.shareOf(shot, PLAY_YELLOW, 20) > 0.005, `${name}: the Play button is not in view`);
      // The picture takes the screen's shape: no bars above or below it (beside it the world may end in
      // bars on a screen wider than 16:9, the HUD and the switches reaching into them).
      const top = insets.top * 2, band = Math.round(rect.height * 0.08) * 2;
      assert.ok(web.shareOf(shot, [0, 0, 0], 0, insets.left * 2, top, shot.width - insets.right * 2, top + band) < 0.4,
        `${name}: the picture does not reach the top of the screen`);
    }

    await page.setViewportSize(web.PHONE);
    await web.waitFrames(page, 10, web.DEADLINES.menuFrames);
    const rect = await canvas();
    const skills = onScreen(rect, 466, 467), info = onScreen(rect, 813, 467);
    await web.tap(page, skills.x, skills.y);
    await web.waitForLine(page, 'scene "Skills Menu"', web.DEADLINES.mainMenu);
    await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
    await page.evaluate(() => history.back());
    await mainMenu(page, 2);
    await web.tap(page, info.x, info.y);
    await web.waitForLine(page, 'info menu: coins 0', web.DEADLINES.mainMenu);
    await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
    await page.evaluate(() => history.back());
    await mainMenu(page, 3);
    assert.deepEqual(page.grondelErrors, []);
  } finally {
    await phone.close();
  }
});

/// Every frame of the page from now until `done` holds (polled): [{ start, time }] by frame number.
async function recordFrames(page, done, deadline) {
  const frames = [];
  const end = Date.now() + deadline;
  for (;;) {
    const chunk = await page.evaluate((next) => {
      const from = Math.max(next, grondel.frameTimesFrom);
      const i = from - grondel.frameTimesFrom;
      return { from, starts: grondel.frameStarts.slice(i), times: grondel.frameTimes.slice(i), ended: grondel.ended };
    }, frames.length);
    for (let k = 0; k < chunk.times.length; ++k) frames[chunk.from + k] = { start: chunk.starts[k], time: chunk.times[k] };
    if (chunk.ended || (await done())) return frames;
    if (Date.now() > end) throw new Error(`the run did not end within ${deadline / 1000} s`);
    await page.waitForTimeout(250);
  }
}

/// The busiest `span` frames of frames[from, to): the stretch whose frames took the game longest, with the
/// frames per second the browser drew over it.
function busiest(frames, from, to, span) {
  let best = null;
  for (let i = from; i + span <= to; ++i) {
    const stretch = frames.slice(i, i + span);
    if (stretch.some((f) => f === undefined) || frames[i + span] === undefined) continue;
    const busy = stretch.reduce((sum, f) => sum + f.time, 0);
    if (best === null || busy > best.busy) best = { busy, at: i, fps: span / ((frames[i + span].start - frames[i].start) / 1000) };
  }
  if (best === null) return null;
  const times = frames.slice(best.at, best.at + span).map((f) => f.time).sort((a, b) => a - b);
  return { fromFrame: best.at, fps: Number(best.fps.toFixed(1)), medianMs: Number(times[span >> 1].toFixed(1)),
    worstMs: Number(times[span - 1].toFixed(1)) };
}

test('on a phone\'s budget, the processor slowed four-fold: the first picture, the menu, the menu\'s frames while the music is made behind it, a plain run and a fury, and the heap (figures printed and written to build/web-test/phone-speed.json)', async () => {
  const figures = { cpuSlowdown: 4 };
  // A mid-range phone of 16:9 and 1280 x 720 pixels, on which the recorded touches land where they were
  // made.
  const slowed = async () => {
    const phone = await web.launch({ phone: true, viewport: { width: 640, height: 360 } });
    const page = phone.context.pages()[0] || await phone.context.newPage();
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: figures.cpuSlowdown });
    await cdp.send('Performance.enable');
    return { phone, page, cdp };
  };
  const heapPeak = async (cdp, peak) => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    return Math.max(peak, js);
  };
  let run = await slowed();
  try {
    // A first visit, as a player's: the loading screen's first picture, then the menu, and the music made
    // behind it while the menu plays, each track started by the source that waited for it.
    await web.open(run.phone.context, server.origin + '/');
    await web.waitForLine(run.page, 'scene "Main"', web.DEADLINES.mainMenu * 2);
    for (const track of ['MenuMusic', 'RunMusic', 'FuryMusic']) {
      await web.waitForLine(run.page, `"${track}" has arrived`, web.DEADLINES.mainMenu);
    }
    const load = await run.page.evaluate(() => {
      const at = (text) => grondel.logAt[grondel.log.findIndex((l) => l.includes(text))];
      return { first: grondel.firstFrameAt, menu: at('scene "Main"'), from: grondel.frameTimesFrom,
        starts: grondel.frameStarts, times: grondel.frameTimes,
        music: { menu: at('"MenuMusic" has arrived'), run: at('"RunMusic" has arrived'), fury: at('"FuryMusic" has arrived') } };
    });
    figures.firstPictureMs = Math.round(load.first);
    figures.menuMs = Math.round(load.menu);
    figures.musicArrivedMs = Object.fromEntries(Object.entries(load.music).map(([k, v]) => [k, Math.round(v)]));
    // The menu's frames while the music is made behind it (after its opening fade's first frames).
    const menuFrames = [];
    load.starts.forEach((start, i) => {
      if (start >= load.menu + 500 && start < load.music.fury) menuFrames.push({ start, time: load.times[i] });
    });
    assert.ok(menuFrames.length > 30, `only ${menuFrames.length} frames of the menu while its music was made`);
    figures.menuWhileMusicIsMade = busiest(menuFrames, 0, menuFrames.length - 1, Math.min(120, menuFrames.length - 1));
  } finally {
    await run.phone.close();
  }

  // A replay of a run with a fury, frame for frame (the fixed frame time of 1/60 s).
  run = await slowed();
  try {
    const stop = 1500;
    await web.open(run.phone.context, server.origin + `/?seed=1&frames=${stop}&input=/tests/web/fury_run.input`);
    let js = 0;
    const frames = await recordFrames(run.page, async () => { js = await heapPeak(run.cdp, js); return false; },
      web.DEADLINES.replay * 2);
    const log = await run.page.evaluate(() => ({ lines: grondel.log, wasm: (window.Module && window.Module.asm &&
      window.Module.asm.memory) ? window.Module.asm.memory.buffer.byteLength : null, exitCode: grondel.exitCode }));
    assert.equal(log.exitCode, 0, 'the replay did not run to its end');
    const started = Number((log.lines.find((l) => l.includes('run: started at frame')) || '').match(/frame (\d+)/)?.[1] ?? NaN);
    assert.ok(Number.isFinite(started), 'the run did not start: ' + log.lines.filter((l) => /run|scene|input|error/.test(l)).join(' / '));
    const fury = 560;  // the frame of B (fury_run.input)
    figures.plainRun = busiest(frames, started + 30, fury, 60);
    figures.fury = busiest(frames, fury, stop - 1, 120);
    figures.heapPeakMB = { javaScript: Number((js / 1048576).toFixed(1)), webAssembly: log.wasm && Number((log.wasm / 1048576).toFixed(1)) };
  } finally {
    await run.phone.close();
  }
  console.log('phone speed', JSON.stringify(figures));
  fs.writeFileSync(path.join(SHOTS, 'phone-speed.json'), JSON.stringify(figures, null, 2) + '\n');
});
