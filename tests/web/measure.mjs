// Measures the web build in Debian's Chromium at a phone's size (software WebGL, so
// slower than a phone's GPU): the site's size, the time from navigation to the first
// drawn frame (first visit and from the offline copy), and the frame time of a level
// (at the phone's size, and at 1280x720 to set beside bench_render_frame natively).
//   node tests/web/measure.mjs [SITE]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import puppeteer from 'puppeteer-core';

import { createSiteServer } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.argv[2] || join(root, 'build-web', 'site'));
const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes(dir) {
  let raw = 0, gz = 0;
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const f = join(dir, e.name);
    if (e.isDirectory()) {
      const s = sizes(f);
      raw += s.raw;
      gz += s.gz;
    } else {
      raw += statSync(f).size;
      gz += gzipSync(readFileSync(f), { level: 9 }).length;
    }
  }
  return { raw, gz };
}

async function firstFrame(page, url) {
  await page.goto('about:blank'); // the previous game's page is gone before the clock starts
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('quendrel-first-frame').length > 0, { timeout: 120000 });
  return page.evaluate(() => performance.getEntriesByName('quendrel-first-frame')[0].startTime);
}

const { raw, gz } = sizes(site);
console.log(`site: ${(raw / 1048576).toFixed(2)} MiB raw, ${(gz / 1048576).toFixed(2)} MiB gzipped`);

const server = createSiteServer(site);
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'quendrel-measure-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim(), headless: true, userDataDir: profile, args,
});
try {
  const cold = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(PHONE);
    cold.push(await firstFrame(page, origin + '/'));
    await context.close();
  }
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await firstFrame(page, origin + '/');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const warm = [];
  for (let i = 0; i < 5; i++) warm.push(await firstFrame(page, origin + '/'));
  console.log(`navigation to first frame, first visit: median ${median(cold).toFixed(0)} ms of ${cold.map((t) => t.toFixed(0)).join(', ')}`);
  console.log(`navigation to first frame, from the offline copy: median ${median(warm).toFixed(0)} ms of ${warm.map((t) => t.toFixed(0)).join(', ')}`);

  // Level 1's frames: the interval between animation frames (what the player sees;
  // at least the display's 16.7 ms) and the time spent inside the game's step
  // (the game's own cost, which a native run measures too).
  const levelFrames = async (viewport) => {
    await page.setViewport(viewport);
    await page.goto(origin + '/?level=1', { waitUntil: 'load' });
    await page.waitForFunction(() => { try { const s = quendrelStatus(); return s.scene.index === 1 && s.carInPlay; } catch { return false; } }, { timeout: 120000 });
    await new Promise((r) => setTimeout(r, 2000));
    const run = await page.evaluate(() => new Promise((done) => {
      const busy = () => Module.ccall('quendrel_busy_ms', 'number', [], []);
      const times = [];
      const before = busy();
      const step = (t) => {
        times.push(t);
        if (times.length < 301) requestAnimationFrame(step);
        else done({ intervals: times.slice(1).map((x, i) => x - times[i]), busy: busy() - before });
      };
      requestAnimationFrame(step);
    }));
    const canvas = await page.$eval('#canvas', (c) => `${c.width}x${c.height}`);
    console.log(`level 1 in the browser, canvas ${canvas} (${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x): ` +
      `frame interval median ${median(run.intervals).toFixed(1)} ms, mean ${(run.intervals.reduce((a, b) => a + b, 0) / run.intervals.length).toFixed(1)} ms; ` +
      `game step ${(run.busy / 300).toFixed(2)} ms a frame`);
  };
  await levelFrames(PHONE);
  await levelFrames({ width: 1280, height: 720, deviceScaleFactor: 1 });
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
