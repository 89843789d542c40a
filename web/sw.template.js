// Quendrel's offline copy. finish-site.mjs fills in the build's version and its
// file list: every file of the build is cached at install, and after that the game
// starts from this cache with or without a network. A new build has a new version,
// so a new cache: it replaces the old one, which is deleted when the new worker takes over.
'use strict';

const VERSION = '__QUENDREL_VERSION__';
const FILES = __QUENDREL_FILES__;
// Each file's SHA-256, so a copy taken from the browser's cache is known to be this build's.
const HASHES = __QUENDREL_HASHES__;
const PREFIX = 'quendrel-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page has just loaded these files: the copy is taken from the browser's
    // cache, and only a file that is not this build's is asked from the server.
    await Promise.all(FILES.map(async (file) => {
      let response = await fetch(file, { cache: 'force-cache' }).catch(() => null);
      if (!response || !response.ok || !(await isThisBuilds(file, response.clone()))) {
        response = await fetch(file, { cache: 'reload' });
        if (!response.ok || !(await isThisBuilds(file, response.clone()))) {
          throw new Error(`${file} on the server is not this build's (a newer build is being served).`);
        }
      }
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

async function isThisBuilds(file, response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  const hex = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  return hex === HASHES[file];
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// Opened once a worker's life: a start from the copy asks for a handful of files at once.
let opened = null;
const thisBuildsCache = () => opened || (opened = caches.open(CACHE));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // Every page address in the scope (with or without ?demo=1 and the like) is the game's page.
  const key = request.mode === 'navigate' || url.pathname === scope.pathname
    ? new URL('index.html', scope).href
    : url.origin + url.pathname;
  event.respondWith((async () => {
    const hit = await (await thisBuildsCache()).match(key);
    return hit || fetch(request);
  })());
});
