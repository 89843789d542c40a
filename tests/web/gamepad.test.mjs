// The web build played with a gamepad, as a browser's Gamepad API reports one: a
// virtual standard-mapping pad put in through the page (navigator.getGamepads and
// its connect and disconnect events), read by the game through SDL's controller.
// The first-visit prompt is closed with B, the tutorial with the D-pad and A, the right trigger drives, the stick
// steers, Start pauses and resumes, and unplugging the pad pauses the level.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { createSiteServer } from '../../scripts/serve-web.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const site = resolve(process.env.QUENDREL_SITE || join(root, 'build-web', 'site'));
const shots = join(root, 'build-web', 'test-screens');
const GAMEPLAY = 1;
// The standard mapping's button numbers.
const A = 0, B = 1, TRIGGER_RIGHT = 7, START = 9, DPAD_DOWN = 13;

let server, origin, browser, profile, page;
const problems = [];

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
}

const status = () => page.evaluate(() => (window.quendrelStatus ? window.quendrelStatus() : null)).catch(() => null);

async function waitForStatus(what, ok, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await status();
    if (last && ok(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, 'pad-timeout-' + what.replace(/\W+/g, '-') + '.png') }).catch(() => {});
  assert.fail(`Waited ${seconds} s for ${what}; the game's last status was ${JSON.stringify(last)}.`);
}

async function waitFrames(count) {
  const start = (await status()).frame;
  await waitForStatus(`${count} more frames`, (s) => s.frame >= start + count, 30);
}

// The pad's state changes with a new time stamp, as a browser's does.
const pad = {
  plugIn: () => page.evaluate(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const gamepad = { id: 'Virtual pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
      timestamp: 1, axes: [0, 0, 0, 0], buttons };
    window.virtualPad = gamepad;
    navigator.getGamepads = () => [window.virtualPad];
    const e = new Event('gamepadconnected');
    e.gamepad = gamepad;
    window.dispatchEvent(e);
  }),
  unplug: () => page.evaluate(() => {
    const gamepad = window.virtualPad;
    gamepad.connected = false;
    window.virtualPad = null;
    const e = new Event('gamepaddisconnected');
    e.gamepad = gamepad;
    window.dispatchEvent(e);
  }),
  button: (i, down) => page.evaluate((i, down) => {
    window.virtualPad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    window.virtualPad.timestamp += 1;
  }, i, down),
  axis: (i, value) => page.evaluate((i, value) => {
    window.virtualPad.axes[i] = value;
    window.virtualPad.timestamp += 1;
  }, i, value),
  async press(i) {
    await this.button(i, true);
    await waitFrames(3);
    await this.button(i, false);
    await waitFrames(3);
  },
};

function heading(a, b) {
  return (Math.atan2(b.x - a.x, b.z - a.z) * 180) / Math.PI; // degrees, positive turns right
}

before(async () => {
  assert.ok(existsSync(join(site, 'quendrel.js')), `No web build in ${site}: run scripts/build-web.sh first.`);
  server = createSiteServer(site);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'quendrel-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir: profile, args });
  page = await browser.newPage();
  await page.setViewport({ width: 915, height: 412 });
  page.on('console', (m) => { if (process.env.PAD_DEBUG) console.log('page:', m.text()); if (m.type() === 'error') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(e.message));
});

after(async () => {
  await browser?.close();
  server?.closeAllConnections?.();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('a gamepad closes the prompt and the tutorial, drives and steers the car, pauses with Start and when unplugged', async () => {
  await page.goto(origin + '/?level=1', { waitUntil: 'load' });
  await waitForStatus('level 1', (s) => s.scene?.index === GAMEPLAY && s.carInPlay && s.panel === 'tutorial', 90);
  await pad.plugIn();
  await waitFrames(5);
  // SDL takes a stick's first reading after opening it as the stick's rest, as a
  // real stick's first tremble is: give it one before steering.
  await pad.axis(0, 0.002);
  await waitFrames(3);

  // A first visit opens the games-services prompt over the level: B says "Not now",
  // as the back key does; while it shows, the D-pad and A do not reach the tutorial under it.
  await pad.press(A);
  await pad.press(B);
  // The tutorial's one button: the D-pad shows the focus on it, A presses it.
  await pad.press(DPAD_DOWN);
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, 'pad-focus-ring.png') });
  await pad.press(A);
  await waitForStatus('the tutorial closed by A', (s) => s.panel === null, 10);

  const start = (await status()).carInPlay;
  await pad.button(TRIGGER_RIGHT, true);
  await waitForStatus('the car to move on the trigger',
    (s) => Math.hypot(s.carInPlay.x - start.x, s.carInPlay.z - start.z) > 0.5, 30);
  const straight = (await status()).carInPlay;
  await pad.axis(0, 0.8);
  await waitForStatus('the car to drive on', (s) => Math.hypot(s.carInPlay.x - straight.x, s.carInPlay.z - straight.z) > 1.5, 30);
  const turning = (await status()).carInPlay;
  await waitForStatus('the car to drive on', (s) => Math.hypot(s.carInPlay.x - turning.x, s.carInPlay.z - turning.z) > 1.5, 30);
  const end = (await status()).carInPlay;
  await pad.button(TRIGGER_RIGHT, false);
  await pad.axis(0, 0);
  const turned = heading(turning, end) - heading(start, straight);
  assert.ok(turned > 5, `the stick to the right turns the car right (${turned.toFixed(1)}°)`);

  await pad.press(START);
  await waitForStatus('Start to pause', (s) => s.panel === 'pause', 10);
  await pad.press(START);
  await waitForStatus('Start again to resume', (s) => s.panel === null, 10);

  await pad.unplug();
  await waitForStatus('the unplugged pad to pause the level', (s) => s.panel === 'pause', 10);
  assert.deepEqual(problems, [], 'no console errors');
});
