// Pictures of the web build as a phone player sees it, held sideways, in Debian's
// Chromium: the main screen in full screen after the first touch, a level, and
// the pause panel that waits after the tab was hidden; at two phone sizes (the
// larger with a notch on the left and a gesture bar at the bottom).
//   node tests/web/phone-shots.mjs [OUT_DIR]      (default: shots/ in the worktree)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { createSiteServer } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.QUENDREL_SITE || join(root, 'build-web', 'site'));
const out = resolve(process.argv[2] || join(root, 'shots'));
const PHONES = [
  { name: '800x360', viewport: { width: 800, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true } },
  { name: '915x412', viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
    notch: { left: 48, right: 0, top: 0, bottom: 21 } },
];
const ANDROID_CHROME =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';

mkdirSync(out, { recursive: true });
const server = createSiteServer(site);
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'quendrel-shots-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim(),
  headless: true, userDataDir: profile, args,
});

async function waitFor(page, what, ok, seconds = 90) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await page.evaluate(() => (window.quendrelStatus ? window.quendrelStatus() : null)).catch(() => null);
    if (s && ok(s)) return s;
    await new Promise((r) => setTimeout(r, 150));
  }
  throw new Error(`Waited ${seconds} s for ${what}.`);
}
const frames = async (page, n) => {
  const start = (await waitFor(page, 'the game', () => true)).frame;
  await waitFor(page, `${n} frames`, (s) => s.frame >= start + n);
};

try {
  for (const phone of PHONES) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setUserAgent(ANDROID_CHROME);
    await page.setViewport(phone.viewport);
    const cdp = await page.createCDPSession();
    if (phone.notch) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.notch });
    // A point of the canvas: offsets in screen heights from an anchor, y up.
    const at = async (fx, fy, ox, oy) => {
      const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
      return { x: r[0] + fx * r[2] + ox * r[3], y: r[1] + r[3] - (fy * r[3] + oy * r[3]) };
    };
    const tap = async (p) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...p, id: 1 }] });
      await frames(page, 3);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await frames(page, 3);
    };
    const shot = (what) => page.screenshot({ path: join(out, `${phone.name}-${what}.png`) });

    await page.goto(origin + '/', { waitUntil: 'load' });
    await waitFor(page, 'the menu', (s) => s.scene?.index === 0 && s.frame >= 5);
    await frames(page, 30);
    await tap(await at(0.5, 0.5, 0.25, -0.18)); // the sign-in prompt's "Not now", the first touch
    await frames(page, 30);
    if (!(await page.evaluate(() => !!document.fullscreenElement))) throw new Error('the first touch did not go full screen');
    await shot('1-menu-full-screen');

    await page.goto(origin + '/?level=1', { waitUntil: 'load' });
    await waitFor(page, 'level 1', (s) => s.scene?.index === 1 && s.carInPlay && s.panel === 'tutorial');
    await frames(page, 30);
    await tap(await at(0.5, 0.5, 0.25, -0.18)); // the sign-in prompt again: "Not now"
    await frames(page, 10);
    await tap(await at(0.5, 0.5, 0, -0.22)); // the tutorial's "Got it"
    await waitFor(page, 'play', (s) => s.panel === null);
    await frames(page, 30);
    await shot('2-level');

    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await frames(page, 5);
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor(page, 'the pause panel', (s) => s.panel === 'pause');
    await frames(page, 10);
    await shot('3-paused-after-hidden-tab');
    console.log(`${phone.name}: ${out}/${phone.name}-{1-menu-full-screen,2-level,3-paused-after-hidden-tab}.png`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
