// A recorded input replayed by the page through its address, as --input replays it in the desktop program:
// the same seed and the same taps give the same run, so the save files at the end are the same.
'use strict';

const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const web = require('./support.js');

// Play, a run that ends, a tap that restarts (tests/hero/end_of_run_check.sh plays the same on the
// desktop).
const INPUT = 'tests/hero/end_of_run.input';
const SEED = 1;
const FRAMES = 1200;

/// The desktop program to compare with: GRONDEL, or the sanitizer build, or the release build.
function desktopProgram() {
  const candidates = [process.env.GRONDEL, path.join(web.ROOT, 'build/asan/grondel'), path.join(web.ROOT, 'build/release/grondel')];
  return candidates.find((p) => p && fs.existsSync(p));
}

function runDesktop(program) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'grondel-replay-'));
  return new Promise((resolve, reject) => {
    execFile(program, ['--headless', '--seed', String(SEED), '--frames', String(FRAMES), '--data-dir', dir,
      '--input', path.join(web.ROOT, INPUT)],
    // A sanitizer build's leak checker needs scripts/test's options outside it too (its tracer can crash
    // on the program's thread-local storage without intercept_tls_get_addr=0).
    { timeout: web.DEADLINES.desktop, env: { ASAN_OPTIONS: 'detect_leaks=1:intercept_tls_get_addr=0', ...process.env,
      SDL_VIDEODRIVER: 'offscreen', ALSOFT_DRIVERS: 'null' } },
    (error, stdout, stderr) => {
      const file = path.join(dir, 'grondel.dat');
      const text = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
      fs.rmSync(dir, { recursive: true, force: true });
      if (error) reject(new Error(`the desktop replay failed: ${error.message}\n${stderr}`));
      else resolve({ save: text, log: stderr + stdout });
    });
  });
}

let server, browser;
before(async () => {
  server = await web.serve();
  browser = await web.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
});

test('a recorded input replayed through the address leaves the save file of the desktop program', async (t) => {
  const program = desktopProgram();
  if (!program) {
    t.skip('no desktop program built (scripts/build asan or release)');
    return;
  }
  const desktop = runDesktop(program);
  const page = await web.open(browser.context, `${server.origin}/?seed=${SEED}&frames=${FRAMES}&input=/${INPUT}`);
  await web.waitFor(page, 'the end of the replay', web.DEADLINES.replay, () => window.grondel.ended);
  assert.equal(await page.evaluate(() => window.grondel.exitCode), 0);
  const inPage = await web.readSaved(page, 'grondel.dat');
  const { save: onDesktop } = await desktop;
  assert.ok(onDesktop !== null, 'the desktop replay left no save file');
  assert.ok(inPage !== null, 'the page left no save file in IndexedDB');
  assert.ok(JSON.parse(inPage).recordRunTilesTraveled > 0, 'the replayed run left no distance');
  assert.equal(inPage, onDesktop);
  assert.equal(await page.evaluate(() => window.grondel.lines('scene "Main"').length), 2, 'the restart did not open "Main" again');
});

test('an input that is not a file of the page\'s own host is refused, and nothing is fetched', async () => {
  for (const input of ['http://127.0.0.2:9/x.input', '//127.0.0.2:9/x.input', 'javascript:alert(1)',
    'data:text/plain,screen%201280%20720']) {
    const page = await web.open(browser.context, `${server.origin}/?input=${encodeURIComponent(input)}`);
    await web.waitFor(page, `the refusal of ${input}`, web.DEADLINES.loadingScreen, () => window.grondel.error !== null);
    assert.match(await page.evaluate(() => window.grondel.error), /only a file of this site/, input);
    assert.equal(await page.evaluate(() => window.grondel.log.length), 0, `the game started with ${input}`);
    assert.deepEqual(page.grondelRequests.filter((url) => !url.startsWith(server.origin + '/')), [], input);
  }
});

test('a file of the site that is not an input script stops the game with the desktop\'s code and message', async () => {
  const page = await web.open(browser.context, `${server.origin}/?input=/tests/web/package.json`);
  await web.waitFor(page, 'the end of the game', web.DEADLINES.loadingScreen, () => window.grondel.ended);
  assert.equal(await page.evaluate(() => window.grondel.exitCode), 2);
  assert.equal((await page.evaluate(() => window.grondel.lines('/replay.input'))).length, 1, 'the fault is not reported');
});
