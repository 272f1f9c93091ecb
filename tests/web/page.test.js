// The page in headless Chromium as a player meets it: the loading screen, the main menu, a tap on the sound
// switch that is saved in IndexedDB, a tap on Play that starts a run, the pause when the tab is hidden, and
// the switch still off after a reload.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./support.js');

// The game's own colours (1280 x 720, as the desktop program draws them): the loading screen's backdrop,
// the main menu's sky and its Play button.
const BACKDROP = [18, 12, 28];
const SKY = [140, 205, 226];
const PLAY_YELLOW = [243, 194, 79];
// Where the player touches, in CSS pixels from the top left (the picture fills the 1280 x 720 window).
const SOUND_SWITCH = { x: 1123, y: 63 };
const PLAY = { x: 640, y: 333 };
const SKILLS = { x: 466, y: 467 };
const INFO = { x: 813, y: 467 };
const SWITCH_BOX = [1085, 25, 1161, 101];

const SHOTS = path.join(web.ROOT, 'build', 'web-test');

let server, browser;
before(async () => {
  require('node:fs').mkdirSync(SHOTS, { recursive: true });
  server = await web.serve();
  browser = await web.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

/// The tab hidden or shown as the browser does it when the player switches away: the document's
/// visibility changes and it hears visibilitychange. (Headless Chromium has no other tab to switch to.)
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function mainMenu(page) {
  await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu);
  await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
}

test('the page shows the loading screen and the main menu, plays, pauses behind a hidden tab and keeps the sound switch across a reload', async () => {
  const page = await web.open(browser.context, server.origin + '/');

  await web.waitForLine(page, 'scene "Loading"', web.DEADLINES.loadingScreen);
  await web.waitFrames(page, 20, web.DEADLINES.loadingScreen);
  // The page's files carry the pixel face: its texts do not fall back to the smooth one.
  await web.waitForLine(page, 'ui: texts in the pixel face /fonts/DotGothic16-Regular.ttf', web.DEADLINES.loadingScreen);
  const loading = await web.screenshot(page, path.join(SHOTS, 'loading.png'));
  assert.ok(web.shareOf(loading, BACKDROP, 8, 0, 0, 200, 540) > 0.9, 'the loading screen\'s backdrop is not drawn');
  assert.ok(web.colourCount(loading, 280, 100, 1000, 460) >= 8, 'the loading screen\'s picture is blank');

  await mainMenu(page);
  const menu = await web.screenshot(page, path.join(SHOTS, 'menu.png'));
  assert.ok(web.shareOf(menu, SKY, 30, 0, 0, 1280, 360) > 0.3, 'the main menu\'s sky is not drawn');
  assert.ok(web.shareOf(menu, PLAY_YELLOW, 20, 500, 290, 780, 380) > 0.3, 'the Play button is not drawn');

  await web.tap(page, SOUND_SWITCH.x, SOUND_SWITCH.y);
  const saved = await web.waitForSaved(page, 'the sound switch tapped', (r) => r.sfxEnabled === false);
  assert.equal(saved.musicEnabled, true, 'the music switch was not touched');
  await web.waitFrames(page, 2, web.DEADLINES.menuFrames);
  const switchedOff = await web.screenshot(page, path.join(SHOTS, 'sound-off.png'));
  assert.ok(web.difference(menu, switchedOff, ...SWITCH_BOX) > 5, 'the sound switch does not show the change');

  await web.tap(page, PLAY.x, PLAY.y);
  await web.waitForLine(page, 'run: started', web.DEADLINES.runStart);
  // The world scrolls in the run; once the tab is hidden the game pauses, and it stays so when the tab
  // comes back, until the player touches it.
  const ground = [0, 610, 1280, 720];  // the ground below the tutorial's hint
  const running = await web.screenshot(page);
  await web.waitFrames(page, 10, web.DEADLINES.menuFrames);
  assert.ok(web.difference(running, await web.screenshot(page), ...ground) > 1, 'the world does not scroll in the run');
  await setHidden(page, true);
  await web.waitFrames(page, 5, web.DEADLINES.menuFrames);
  await setHidden(page, false);
  await web.waitFrames(page, 5, web.DEADLINES.menuFrames);
  const paused = await web.screenshot(page, path.join(SHOTS, 'paused.png'));
  await web.waitFrames(page, 30, web.DEADLINES.menuFrames);
  assert.equal(web.difference(paused, await web.screenshot(page), ...ground), 0, 'the world goes on behind a hidden tab');

  await page.reload({ timeout: web.DEADLINES.loadingScreen });
  await mainMenu(page);
  const reloaded = await web.screenshot(page, path.join(SHOTS, 'reloaded.png'));
  assert.ok(web.difference(switchedOff, reloaded, ...SWITCH_BOX) < web.difference(menu, reloaded, ...SWITCH_BOX),
    'after the reload the sound switch shows on again');
  assert.equal(JSON.parse(await web.readSaved(page, 'grondel.dat')).sfxEnabled, false);
  assert.deepEqual(page.grondelErrors, []);
});

test('a damaged save file in the browser\'s storage is dropped for its backup, as on the desktop', async () => {
  const own = await web.launch();
  try {
    const page = await web.open(own.context, server.origin + '/');
    await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu);
    await web.writeSaved(page, { 'grondel.dat': '{"sfxEnabled":tru', 'grondel.bak': '{"coins":1234,"totalCoins":1234}' });
    await page.reload({ timeout: web.DEADLINES.loadingScreen });
    await mainMenu(page);
    assert.equal((await page.evaluate(() => window.grondel.lines('damaged'))).length, 1, 'the damage is not reported');
    await web.tap(page, SOUND_SWITCH.x, SOUND_SWITCH.y);
    const saved = await web.waitForSaved(page, 'the switch tapped after the damaged file', (r) => r.sfxEnabled === false);
    assert.equal(saved.coins, 1234, 'the backup\'s progress was not taken');
    assert.deepEqual(page.grondelErrors, []);
  } finally {
    await own.close();
  }
});

test('the tent and the board of deeds open from the main menu, and Escape leads back to it', async () => {
  const own = await web.launch();
  try {
    const page = await web.open(own.context, server.origin + '/');
    await mainMenu(page);
    await web.tap(page, SKILLS.x, SKILLS.y);
    await web.waitForLine(page, 'scene "Skills Menu"', web.DEADLINES.mainMenu);
    await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
    await page.keyboard.press('Escape');
    await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu, 2);
    await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
    await web.tap(page, INFO.x, INFO.y);
    await web.waitForLine(page, 'info menu: coins 0', web.DEADLINES.mainMenu);
    await web.waitFrames(page, web.MENU_FRAMES, web.DEADLINES.menuFrames);
    await page.keyboard.press('Escape');
    await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu, 3);
    assert.deepEqual(page.grondelErrors, []);
  } finally {
    await own.close();
  }
});
