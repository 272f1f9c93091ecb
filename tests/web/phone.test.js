// The page on an emulated phone (a touch screen, a 19.5:9 screen on its side, twice as many device pixels
// as CSS pixels): installable (its manifest and icons), offline after one visit with a service worker that
// takes a new build whole, the first tap to the full screen, the picture fitted from 4:3 to 21:9 and kept
// out of the display's cut-outs, the "turn your phone" picture holding the game when the phone is upright,
// two fingers jumping and attacking at once, each touch read in the very next frame, and the browser's back
// as the menus' back key.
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

/// Where a point of the game's 1280 x 720 picture lands in a viewport of `size` (CSS pixels): the
/// picture keeps its height and is centred between bars on a screen wider than 16:9.
function onScreen(size, x, y) {
  const scale = size.height / 720;
  return { x: Math.round((size.width - 1280 * scale) / 2 + x * scale), y: Math.round(y * scale) };
}
const PLAY = onScreen(web.PHONE, 640, 333);
const SKILLS = onScreen(web.PHONE, 466, 467);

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

test('the manifest names the game, full screen and landscape, with icons of the sizes they say, and Chromium finds the page installable', async () => {
  const manifest = await (await fetch(server.origin + '/manifest.webmanifest')).json();
  assert.equal(manifest.name, 'Grondel');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const sizes = [];
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, server.origin + '/'));
    assert.equal(response.status, 200, `${icon.src} is not served`);
    const size = pngSize(Buffer.from(await response.arrayBuffer()));
    assert.equal(`${size.width}x${size.height}`, icon.sizes, `${icon.src} is not of the size the manifest says`);
    sizes.push(icon.sizes);
  }
  // What phones ask for: 192 for the home screen, 512 for the splash.
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icons of ${sizes.join(', ')}`);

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
