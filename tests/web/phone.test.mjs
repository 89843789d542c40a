// The web build on a phone: Debian's Chromium at a phone's size, held sideways,
// with real touches. The cases share one browser profile and run in order, as a
// player's visits would: first visit by touch, the demo, a reload, then offline.
//   node --test tests/web/phone.test.mjs        (QUENDREL_SITE=DIR to test another build)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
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

const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true, isLandscape: true };
const UPRIGHT = { ...PHONE, width: 412, height: 915, isLandscape: false };
const ANDROID_CHROME =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';
const MENU = 0, GAMEPLAY = 1, LOADING = 2;

let server, origin, browser, profile, page, cdp;
const served = []; // [path, content-encoding] of every answer the game's server sent
const problems = []; // console errors and uncaught exceptions of the game's pages

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('Chromium is not installed: apt-get install chromium (the browser tests use the system browser).');
  }
}

async function phonePage(context, viewport = PHONE) {
  const p = await context.newPage();
  await p.setUserAgent(ANDROID_CHROME);
  await p.setViewport(viewport);
  return p;
}

// Chromium's own note when a finger lands while it switches to full screen: the
// browser's, not the game's (the canvas takes no scrolling, and the touch reaches the game).
const BROWSER_NOTES = [/^Ignored attempt to cancel a touchstart event with cancelable=false/];

function watchForProblems(p) {
  p.on('console', (m) => {
    if (m.type() === 'error' && !BROWSER_NOTES.some((note) => note.test(m.text()))) {
      problems.push(`console error on ${p.url()}: ${m.text()}`);
    }
  });
  p.on('pageerror', (e) => problems.push(`uncaught on ${p.url()}: ${e.message}`));
}

const status = (p = page) => p.evaluate(() => (window.quendrelStatus ? window.quendrelStatus() : null)).catch(() => null);

async function screenshot(name) {
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: join(shots, name + '.png') }).catch(() => {});
}

// Waits until the game's status satisfies `ok`; on a timeout it says what was awaited and what was seen.
async function waitForStatus(what, ok, seconds = 60, p = page) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await status(p);
    if (last && ok(last)) return last;
    await new Promise((r) => setTimeout(r, 150));
  }
  await screenshot('timeout-' + what.replace(/\W+/g, '-'));
  assert.fail(`Waited ${seconds} s for ${what}; the game's last status was ${JSON.stringify(last)}.`);
}

async function waitFrames(count) {
  const start = (await status()).frame;
  await waitForStatus(`${count} more frames`, (s) => s.frame >= start + count, 30);
}

// A point of the game's layout in the page's CSS pixels: offsets are in screen
// heights from an anchor of the canvas, y up, as the game's screen elements are placed.
const ANCHORS = {
  BottomLeft: [0, 0], Bottom: [0.5, 0], BottomRight: [1, 0], Left: [0, 0.5], Center: [0.5, 0.5],
  Right: [1, 0.5], TopLeft: [0, 1], Top: [0.5, 1], TopRight: [1, 1],
};
async function at(anchor, ox, oy) {
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const [bx, by] = ANCHORS[anchor];
  const x = box.x + bx * box.width + ox * box.height;
  const yUp = by * box.height + oy * box.height;
  return { x, y: box.y + box.height - yUp };
}

// Fingers through the DevTools protocol: each event lists every finger still down.
async function fingers(type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 6, radiusY: 6, force: 1 })),
  });
}

// A tap that lasts a few frames, so the game sees the finger down and then up
// (and, unless the tap ends the game, a few frames after).
async function tap(point, { framesAfter = 3 } = {}) {
  await fingers('touchStart', [{ ...point, id: 1 }]);
  await waitFrames(3);
  await fingers('touchEnd', []);
  if (framesAfter) await waitFrames(framesAfter);
}

function heading(a, b) {
  return (Math.atan2(b.x - a.x, b.z - a.z) * 180) / Math.PI; // degrees, positive turns right
}

before(async () => {
  assert.ok(existsSync(join(site, 'quendrel.js')), `No web build in ${site}: run scripts/build-web.sh first.`);
  server = createSiteServer(site);
  server.on('request', (req, res) => {
    res.on('finish', () => served.push([req.url.split('?')[0], res.getHeader('content-encoding') || null]));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'quendrel-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir: profile, args });
  page = await phonePage(browser.defaultBrowserContext());
  watchForProblems(page);
  cdp = await page.createCDPSession();
});

after(async () => {
  await browser?.close();
  server?.closeAllConnections?.();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('a first visit is played by touch: sign-in prompt, Play, level 1, loading, tutorial', async () => {
  await page.evaluateOnNewDocument(() => {
    // What the game asks of the browser's storage, seen from the page.
    window.quendrelPersistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.quendrelPersistAsked++; return persist(); };
    }
  });
  await page.goto(origin + '/', { waitUntil: 'load' });
  await waitForStatus('the menu', (s) => s.scene?.index === MENU && s.frame >= 5);
  assert.equal(await page.$eval('#loading', (e) => getComputedStyle(e).display), 'none',
    'the loading indicator is gone once the game draws');
  assert.equal(await page.evaluate(() => !!document.fullscreenElement), false, 'no full screen before a touch');
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'none',
    'held sideways, no turn-your-phone notice');
  // The games-services prompt opens over the main screen on a first visit.
  await waitFrames(30);
  await screenshot('1-sign-in-prompt');
  await tap(await at('Center', -0.25, -0.18)); // "Sign in"
  await waitFrames(30);
  assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true,
    'the first touch takes the page full screen');
  await screenshot('2-main-screen');
  await tap(await at('Left', 0.42, 0.1)); // "Play"
  await waitFrames(10);
  await screenshot('3-level-selection');
  assert.equal((await status()).scene.index, MENU, 'Play opens the level selection on the menu');
  await tap(await at('Center', -0.27, -0.04)); // "Level 1"
  await waitForStatus('the loading screen', (s) => s.scene?.index === LOADING);
  // The loading screen's interstitial can be closed after its 5 s countdown, which
  // opens the level a second later.
  await new Promise((r) => setTimeout(r, 6000));
  await screenshot('4-loading-interstitial');
  await tap(await at('TopRight', -0.15, -0.08)); // the interstitial's "Close"
  const inLevel = await waitForStatus('level 1', (s) => s.scene?.index === GAMEPLAY && s.carInPlay, 90);
  assert.equal(inLevel.level, 1);
  await waitFrames(10);
  await screenshot('5-tutorial');
  await tap(await at('Center', 0, -0.22)); // "Got it"
  await waitFrames(5);
  assert.deepEqual(problems, [], 'no console errors');

  // The offline copy is made from what the page loaded: each game file came once, compressed.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await page.waitForFunction(async () => (await caches.keys()).length === 1 &&
    (await (await caches.open((await caches.keys())[0])).keys()).length >= 8, { timeout: 60000 });
  for (const file of ['/quendrel.wasm', '/quendrel.data', '/quendrel.js']) {
    const answers = served.filter(([path]) => path === file);
    assert.equal(answers.length, 1, `${file} was sent once on the first visit (${JSON.stringify(answers)})`);
    assert.ok(['br', 'gzip'].includes(answers[0][1]), `${file} was sent compressed (${answers[0][1]})`);
  }
});

test('a finger on the gas drives the car while a second finger steers right', async () => {
  const gas = { ...(await at('BottomRight', -0.14, 0.22)), id: 1 };
  const right = { ...(await at('BottomLeft', 0.4, 0.17)), id: 2 };
  const start = (await status()).carInPlay;
  await fingers('touchStart', [gas]);
  await waitForStatus('the car to move on the gas', (s) => s.carInPlay && Math.hypot(s.carInPlay.x - start.x, s.carInPlay.z - start.z) > 0.5, 30);
  const straight = (await status()).carInPlay;
  await fingers('touchStart', [gas, right]);
  await waitForStatus('the car to drive on', (s) => s.carInPlay && Math.hypot(s.carInPlay.x - straight.x, s.carInPlay.z - straight.z) > 1.5, 30);
  const turning = (await status()).carInPlay;
  await waitForStatus('the car to drive on', (s) => s.carInPlay && Math.hypot(s.carInPlay.x - turning.x, s.carInPlay.z - turning.z) > 1.5, 30);
  const end = await status();
  await screenshot('6-driving');
  await fingers('touchEnd', []);
  assert.ok(end.carInPlay.speed > 0.5, `the car is moving (speed ${end.carInPlay.speed})`);
  const turned = heading(turning, end.carInPlay) - heading(start, straight);
  assert.ok(turned > 5, `steering right turns the car right (${turned.toFixed(1)}° from ` +
    `${JSON.stringify(start)} → ${JSON.stringify(straight)} → ${JSON.stringify(turning)} → ${JSON.stringify(end.carInPlay)})`);
  assert.deepEqual(problems, [], 'no console errors');
});

test('a level left for another tab waits paused on return; leaving full screen pauses too', async () => {
  assert.equal((await status()).panel, null, 'in play');
  // The tab hidden (the player switched tabs or apps), then shown again, as the browser tells the page.
  const visibility = (hidden) => page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    } else {
      delete document.visibilityState;
      delete document.hidden;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await waitFrames(5);
  await visibility(false);
  const back = await waitForStatus('the pause panel on return', (s) => s.panel === 'pause', 30);
  const stopped = back.carInPlay;
  await waitFrames(20);
  const still = (await status()).carInPlay;
  assert.ok(Math.hypot(still.x - stopped.x, still.z - stopped.z) < 0.01, 'nothing moves while paused');
  await screenshot('6b-paused-on-return');
  await page.evaluate(() => history.back()); // the back key resumes
  await waitForStatus('play again', (s) => s.panel === null, 30);
  if (await page.evaluate(() => !!document.fullscreenElement)) {
    await page.evaluate(() => document.exitFullscreen());
    await waitForStatus('the pause panel after leaving full screen', (s) => s.panel === 'pause', 30);
    await page.evaluate(() => history.back());
    await waitForStatus('play again', (s) => s.panel === null, 30);
  }
  assert.deepEqual(problems, [], 'no console errors');
});

test('a phone call or an app switch pauses a level: focus lost, the page frozen, the sound taken away', async () => {
  const ways = [
    // Another app's window (or the call screen) takes the focus while the page still shows (SDL tells the game).
    ['focus lost', () => window.dispatchEvent(new Event('blur'))],
    // A call takes WebAudio away from the page (Safari says "interrupted", Chromium suspends it).
    ['sound taken away', () => {
      const contexts = Object.values(window.AL.contexts).filter((c) => c && c.audioCtx);
      if (!contexts.length || contexts.some((c) => c.audioCtx.state !== 'running')) {
        throw new Error('the game\'s sound was not playing: ' + contexts.map((c) => c.audioCtx.state).join(', '));
      }
      return Promise.all(contexts.map((c) => c.audioCtx.suspend()));
    }],
    // The browser freezes a page it sent to the background before it is told it is hidden.
    ['page frozen', () => document.dispatchEvent(new Event('freeze'))],
  ];
  for (const [what, interrupt] of ways) {
    assert.equal((await status()).panel, null, `in play before: ${what}`);
    await page.evaluate(interrupt);
    const paused = await waitForStatus(`the pause panel after: ${what}`, (s) => s.panel === 'pause', 30);
    await waitFrames(10);
    const still = (await status()).carInPlay;
    assert.ok(Math.hypot(still.x - paused.carInPlay.x, still.z - paused.carInPlay.z) < 0.01, `nothing moves after: ${what}`);
    if (what === 'sound taken away') await screenshot('6d-paused-by-a-call');
    await page.evaluate(() => history.back()); // the back key resumes
    await waitForStatus('play again', (s) => s.panel === null, 30);
    // The player's next touch brings the sound back.
    await tap(await at('Center', 0, 0.3));
  }
  assert.deepEqual(problems, [], 'no console errors');
});

test('a notch: the canvas keeps inside the safe area, unsqueezed, and what still covers it reaches the layout', async () => {
  // A notch on the left, rounded corners on the right and a gesture bar at the bottom, as a phone held sideways has.
  const notch = { left: 48, right: 30, top: 0, bottom: 21 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await waitFrames(5);
  const look = () => page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { buffer: [c.width, c.height], box: [r.x, r.y, r.width, r.height] };
  });
  let sizes = await look();
  assert.deepEqual(sizes.box, [notch.left, 0, PHONE.width - notch.left - notch.right, PHONE.height - notch.bottom],
    'the canvas box is the safe area');
  const squeeze = (sizes.buffer[0] / sizes.buffer[1]) / (sizes.box[2] / sizes.box[3]);
  assert.ok(Math.abs(squeeze - 1) < 0.005, `the picture is not squeezed (${JSON.stringify(sizes)})`);
  let s = await status();
  assert.deepEqual(s.safeArea, { left: 0, right: 0, top: 0, bottom: 0 },
    'nothing covers the canvas inside the safe area: the layout is told so');
  await screenshot('6c-safe-area');

  // A page that lets the picture run under the notch: the layout keeps its buttons clear of it.
  const bleed = await page.addStyleTag({ content: '#stage { inset: 0 !important; }' });
  try {
    await waitFrames(5);
    sizes = await look();
    assert.deepEqual(sizes.box, [0, 0, PHONE.width, PHONE.height], 'the canvas runs under the notch');
    const scale = sizes.buffer[0] / sizes.box[2];
    s = await status();
    for (const edge of ['left', 'right', 'top', 'bottom']) {
      assert.ok(Math.abs(s.safeArea[edge] - notch[edge] * scale) <= 1,
        `the ${edge} inset reaches the layout in the buffer's pixels (${JSON.stringify(s.safeArea)}, ${scale.toFixed(3)} a CSS pixel)`);
    }
    await screenshot('6c-safe-area-full-bleed');
    // The pause button at the top right keeps the rounded corner's width clear, and is pressed there.
    const corner = await at('TopRight', -0.09, -0.09);
    await tap({ x: corner.x - notch.right, y: corner.y });
    await waitForStatus('the pause panel from the moved button', (st) => st.panel === 'pause', 30);
    // The pause button may bring an ad over the panel: the back key closes that first, then resumes.
    for (let i = 0; i < 4 && (await status()).panel !== null; i++) {
      await page.evaluate(() => history.back());
      await waitFrames(20);
    }
    await waitForStatus('play again', (st) => st.panel === null, 30);
  } finally {
    await bleed.evaluate((e) => e.remove());
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  }
  await waitFrames(5);
  assert.deepEqual((await status()).safeArea, { left: 0, right: 0, top: 0, bottom: 0 });
  assert.deepEqual(problems, [], 'no console errors');
});

test('after a reload the stored progress is still there', async () => {
  // --level stores the level to play, as choosing it does; the page then starts afresh.
  await page.goto(origin + '/?level=3', { waitUntil: 'load' });
  const playing = await waitForStatus('level 3', (s) => s.scene?.index === GAMEPLAY && s.level === 3 && s.frame >= 5, 90);
  assert.equal(playing.storage, 'idb', 'progress is kept in the browser\'s IndexedDB');
  await page.goto(origin + '/', { waitUntil: 'load' });
  const s = await waitForStatus('the menu after the reload', (st) => st.scene?.index === MENU && st.frame >= 5);
  assert.equal(s.storage, 'idb');
  assert.equal(s.level, 3, 'the stored level number came back from IndexedDB');
  assert.deepEqual(problems, [], 'no console errors');
});

test('?demo=1 plays level 1 to the level-complete panel; after a reload the unlock and the coins are still there', async () => {
  await page.goto(origin + '/?demo=1', { waitUntil: 'load' });
  const done = await waitForStatus('the level-complete panel', (s) => s.panel === 'complete', 600);
  await screenshot('7-demo-complete');
  assert.equal(done.level, 1);
  assert.ok(done.unlocked.includes(2), `level 2 is unlocked (${JSON.stringify(done.unlocked)})`);
  assert.ok(done.totalCoins > 0, `coins were earned (${done.totalCoins})`);
  assert.equal(done.storage, 'idb');
  // What a finished copy to IndexedDB holds is what a reload finds.
  const saved = await waitForStatus('the progress to reach IndexedDB', (s) => s.saved && s.unlocked.includes(2), 30);
  // The won level asked the browser to keep the progress; the settings say what it answered.
  assert.equal(await page.evaluate(() => window.quendrelPersistAsked), 1, 'persistent storage asked for once');
  const kept = await page.evaluate(() => navigator.storage.persisted());
  const noted = await waitForStatus('the answer in the settings', (s) => /promise/.test(s.storageNote), 30);
  assert.match(noted.storageNote, kept ? /^Progress is kept/ : /did not promise/);
  await page.reload({ waitUntil: 'load' });
  const again = await waitForStatus('the demo after the reload', (s) => s.scene?.index === GAMEPLAY && s.frame >= 5, 90);
  assert.ok(again.unlocked.includes(2), `level 2 is still unlocked (${JSON.stringify(again.unlocked)})`);
  assert.equal(again.totalCoins, saved.totalCoins, 'the coins are still there');
  assert.deepEqual(problems, [], 'no console errors');
});

test('a second tab on the same address says the game is open in another, and starts when that closes', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await phonePage(context);
    await first.goto(origin + '/', { waitUntil: 'load' });
    await waitForStatus('the menu in the first tab', (s) => s.scene?.index === MENU && s.frame >= 5, 60, first);
    const second = await phonePage(context);
    const asked = [];
    second.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await second.goto(origin + '/', { waitUntil: 'load' });
    await second.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
    assert.match(await second.$eval('#message', (e) => e.innerText), /open in another tab/);
    assert.ok(!asked.includes('/quendrel.js'), 'the second tab does not start a game of its own');
    await second.screenshot({ path: join(shots, '9b-second-tab.png') });
    await first.close();
    await waitForStatus('the game in the second tab', (s) => s.scene?.index === MENU && s.frame >= 5, 60, second);
    assert.equal(await second.$eval('#message', (e) => e.hidden), true);
  } finally {
    await context.close();
  }
});

test('held upright, the page asks to turn the phone; without WebGL 2 it says so in words', async () => {
  // A new incognito profile each: no offline copy, no progress.
  const context = await browser.createBrowserContext();
  try {
    const upright = await phonePage(context, UPRIGHT);
    await upright.goto(origin + '/', { waitUntil: 'load' });
    const turn = await upright.$eval('#turn', (e) => ({ shown: getComputedStyle(e).display !== 'none', text: e.innerText }));
    assert.ok(turn.shown, 'the turn-your-phone notice is shown upright');
    assert.match(turn.text, /Turn your phone sideways/);
    await upright.setViewport(PHONE);
    assert.equal(await upright.$eval('#turn', (e) => getComputedStyle(e).display), 'none', 'turned sideways, the notice goes');

    const plain = await phonePage(context);
    const asked = [];
    plain.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await plain.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    await plain.goto(origin + '/', { waitUntil: 'load' });
    const message = await plain.$eval('#message', (e) => ({ shown: !e.hidden && getComputedStyle(e).display !== 'none', text: e.innerText }));
    assert.ok(message.shown, 'a message takes the place of the canvas');
    assert.match(message.text, /WebGL 2/);
    assert.equal(await plain.$eval('#loading', (e) => getComputedStyle(e).display), 'none', 'no endless loading indicator');
    assert.ok(!asked.includes('/quendrel.js'), 'the game is not loaded at all');
  } finally {
    await context.close();
  }
});

test('the page installs as an app, and with the network off a reload still starts the game', async () => {
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  });
  assert.ok(controlled, 'the service worker controls the page after the first visits');
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the web manifest reads without errors');
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, [],
    'Chromium finds nothing that stops installing it');
  await page.setOfflineMode(true);
  // The server goes away too, so nothing can come from it.
  server.closeAllConnections();
  await new Promise((r) => server.close(r));
  await page.goto(origin + '/', { waitUntil: 'load' });
  const s = await waitForStatus('the menu with the network off', (st) => st.scene?.index === MENU && st.frame >= 10);
  assert.equal(s.level, 3, 'the progress is there offline too');
  assert.deepEqual(s.unlocked, [1], 'what the demo won is kept apart from the player\'s progress');
  await screenshot('8-offline-menu');
  await page.setOfflineMode(false);
  assert.deepEqual(problems, [], 'no console errors');
});

test('the back gesture stays in the game: it opens the quit dialog, and Quit ends the game in words', async () => {
  await page.goto(origin + '/', { waitUntil: 'load' });
  await waitForStatus('the menu', (s) => s.scene?.index === MENU && s.frame >= 10);
  // Offline the games services ask again; "Not now" (where the main screen has nothing to tap).
  await waitFrames(30);
  await tap(await at('Center', 0.25, -0.18));
  // Where the browser offers installing, the main screen's Install button asks it, once.
  await page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    offer.prompt = () => { window.quendrelPrompted = (window.quendrelPrompted || 0) + 1; return Promise.resolve(); };
    offer.userChoice = Promise.resolve({ outcome: 'dismissed' });
    window.dispatchEvent(offer);
  });
  await waitFrames(5);
  await screenshot('9a-install-button');
  await tap(await at('TopRight', -0.38, -0.11));
  assert.equal(await page.evaluate(() => window.quendrelPrompted), 1, 'Install asks the browser to install');
  await tap(await at('TopRight', -0.38, -0.11));
  assert.equal(await page.evaluate(() => window.quendrelPrompted), 1, 'the button went with the offer');
  const address = page.url();
  await page.evaluate(() => history.back()); // what the phone's back gesture does
  await waitFrames(10);
  assert.equal(page.url(), address, 'the page did not go back to where it came from');
  await screenshot('9-quit-dialog');
  await tap(await at('Center', 0.24, -0.19), { framesAfter: 0 }); // "Quit"
  await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
  const text = await page.$eval('#message', (e) => e.innerText);
  assert.match(text, /left the game/);
  assert.match(text, /Play again/);
  // Now back leaves the game's page for the one before it.
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => document.getElementById('message')?.hidden !== false, { timeout: 30000 })
    .catch(() => assert.fail('after Quit, back left the page'));
  assert.deepEqual(problems, [], 'no console errors');
});
