// Starting from the offline copy is not slower than a first visit: Debian's
// Chromium at a phone's size opens the game a few times on a first visit (a fresh
// profile each time) and a few times from the service worker's copy with the
// network off, and compares the medians of the time from navigation to the
// request of quendrel.js and to the game's first drawn frame.
//   node --test tests/web/start.test.mjs        (QUENDREL_SITE=DIR to test another build)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { createSiteServer } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.QUENDREL_SITE || join(root, 'build-web', 'site'));
const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
const RUNS = 5;
// A software-drawn browser on a shared machine is noisy: the copy may be a fifth
// slower than the network, plus a little, before it counts as slower.
const NOISE = 1.2;
const SLACK_MS = 150;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

let server, origin, browser, profile;
const served = [];

before(async () => {
  assert.ok(existsSync(join(site, 'quendrel.js')), `No web build in ${site}: run scripts/build-web.sh first.`);
  server = createSiteServer(site);
  server.on('request', (req) => served.push(req.url.split('?')[0]));
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'quendrel-start-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const executablePath = process.env.CHROMIUM || execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
  browser = await puppeteer.launch({ executablePath, headless: true, userDataDir: profile, args });
});

after(async () => {
  await browser?.close();
  server?.closeAllConnections?.();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// Milliseconds from the navigation to quendrel.js being asked for and to the first drawn frame.
async function start(page) {
  await page.goto('about:blank'); // the previous game is gone before the clock starts
  await page.goto(origin + '/', { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('quendrel-first-frame').length > 0, { timeout: 120000 });
  return page.evaluate(() => {
    const script = performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname === '/quendrel.js');
    return { script: script ? script.startTime : NaN, frame: performance.getEntriesByName('quendrel-first-frame')[0].startTime };
  });
}

test('the game starts from its offline copy no slower than on a first visit', async () => {
  const first = [];
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.createBrowserContext(); // nothing cached, no service worker
    const page = await context.newPage();
    await page.setViewport(PHONE);
    first.push(await start(page));
    await context.close();
  }

  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await start(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).length === 1 &&
    (await (await caches.open((await caches.keys())[0])).keys()).length >= 8, { timeout: 60000 });
  await page.close();
  // Each start from the copy in a new tab of the same profile, as each first visit is in a new profile:
  // no game of a previous start is still going in the background.
  const askedBefore = served.length;
  const offline = [];
  for (let i = 0; i < RUNS; i++) {
    const tab = await browser.newPage();
    await tab.setViewport(PHONE);
    const cdp = await tab.createCDPSession();
    await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    offline.push(await start(tab));
    await tab.close();
  }
  // Only the browser's own look for a new worker (sw.js) may still try the network: a worker's
  // requests are not the page's, and a phone without a network sees it fail.
  assert.deepEqual(served.slice(askedBefore).filter((path) => path !== '/sw.js'), [],
    'with the network off nothing of the game reached the server');

  const report = (what, key) => {
    const a = median(first.map((r) => r[key])), b = median(offline.map((r) => r[key]));
    console.log(`${what}: first visit median ${a.toFixed(0)} ms (${first.map((r) => r[key].toFixed(0)).join(', ')}), ` +
      `offline copy median ${b.toFixed(0)} ms (${offline.map((r) => r[key].toFixed(0)).join(', ')}), ratio ${(b / a).toFixed(2)}`);
    return { a, b };
  };
  const script = report('navigation to the quendrel.js request', 'script');
  const frame = report('navigation to the first frame', 'frame');
  assert.ok(script.b <= script.a * NOISE + SLACK_MS,
    `quendrel.js is asked for later from the offline copy (${script.b.toFixed(0)} ms) than on a first visit (${script.a.toFixed(0)} ms)`);
  assert.ok(frame.b <= frame.a * NOISE + SLACK_MS,
    `the first frame comes later from the offline copy (${frame.b.toFixed(0)} ms) than on a first visit (${frame.a.toFixed(0)} ms)`);
});
