// Quendrel's offline copy. finish-site.mjs fills in the build's version and its
// file list: every file of the build is cached at install, and after that the game
// starts from this cache with or without a network. A new build has a new version,
// so a new cache: it replaces the old one, which is deleted when the new worker takes over.
'use strict';

const VERSION = '__QUENDREL_VERSION__';
const FILES = __QUENDREL_FILES__;
const PREFIX = 'quendrel-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Straight from the server, never from the browser's HTTP cache, so the copy matches this build.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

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
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    return hit || fetch(request);
  })());
});
