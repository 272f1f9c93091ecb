// The page's figures (docs/performance.md), by hand: node tests/web/measure.js [LOADS]
//   - what a host transfers: every file of build/web/ compressed with gzip -9;
//   - from the start of the navigation to the loading screen's first frame and to the main menu
//     ("Main" made), over LOADS fresh loads (default 3), and the longest frame on the way;
//   - the game's time in each animation frame (the main loop's callback) in a run of the perfect
//     automatic player with seed 7, before and during a fury (key B), and the frames per second that
//     requestAnimationFrame held.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require('./support.js');

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function round(v, digits = 1) {
  return Number(v.toFixed(digits));
}

async function sample(page, frames) {
  const start = await page.evaluate(() => ({ frames: grondel.frames, at: performance.now() }));
  await web.waitFrames(page, frames, web.DEADLINES.replay);
  const end = await page.evaluate((n) => ({ frames: grondel.frames, at: performance.now(),
    times: grondel.frameTimes.slice(-n) }), frames);
  return {
    median: round(quantile(end.times, 0.5), 2),
    p99: round(quantile(end.times, 0.99), 2),
    worst: round(Math.max(...end.times), 2),
    fps: round((end.frames - start.frames) / ((end.at - start.at) / 1000)),
  };
}

async function main() {
  const loads = Number(process.argv[2] || 3);
  const sizes = {};
  let total = 0;
  for (const name of fs.readdirSync(web.PAGE_DIR)) {
    const file = path.join(web.PAGE_DIR, name);
    const gz = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    sizes[name] = { bytes: fs.statSync(file).size, gzip: gz };
    total += gz;
  }
  console.log('sizes', JSON.stringify(sizes));
  console.log(`transferred (gzip -9): ${round(total / 1048576, 2)} MB`);

  const server = await web.serve();
  try {
    for (let i = 0; i < loads; ++i) {
      const browser = await web.launch();
      const page = await web.open(browser.context, server.origin + '/');
      await web.waitForLine(page, 'scene "Main"', web.DEADLINES.mainMenu);
      const r = await page.evaluate(() => ({
        first: grondel.firstFrameAt,
        loading: grondel.logAt[grondel.log.findIndex((l) => l.includes('scene "Loading"'))],
        main: grondel.logAt[grondel.log.findIndex((l) => l.includes('scene "Main"'))],
        longest: Math.max(...grondel.frameTimes),
        audio: grondel.log.find((l) => l.includes('clips rendered')),
        art: grondel.log.find((l) => l.includes('sprites and')),
      }));
      console.log(`load ${i + 1}: first frame ${round(r.first)} ms, loading scene ${round(r.loading)} ms, ` +
        `"Main" ${round(r.main)} ms, longest frame on the way ${round(r.longest)} ms; ${r.audio}; ${r.art}`);
      await browser.close();
    }

    const browser = await web.launch();
    const page = await web.open(browser.context, server.origin + '/?seed=7&autoplay=perfect');
    await web.waitForLine(page, 'run: started', web.DEADLINES.mainMenu);
    await web.waitFrames(page, 120, web.DEADLINES.replay);
    console.log('plain run', JSON.stringify(await sample(page, 600)));
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'b', code: 'KeyB', windowsVirtualKeyCode: 66, text: 'b' });
    await web.waitFrames(page, 3, web.DEADLINES.replay);
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'b', code: 'KeyB', windowsVirtualKeyCode: 66 });
    await web.waitFrames(page, 10, web.DEADLINES.replay);
    await page.screenshot({ path: path.join(web.ROOT, 'build', 'web-test', 'fury.png') });
    // The fury's burst: the desktop's busiest two seconds are 120 frames too.
    console.log('fury', JSON.stringify(await sample(page, 120)));
    await browser.close();
  } finally {
    server.server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
