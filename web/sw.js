// The service worker: keeps the page, the program and the packs in a cache
// named after the build, serves them when offline, and installs a newer build
// in the background (the page then offers to reload into it).
//
// scripts/web fills in FILES, each file's content hash: an update fetches only
// the files whose hash changed and copies the others from the older cache.
// The packs are not fetched at the first install but kept as the page fetches
// them, so a first visit transfers them once.
'use strict';

const FILES = {}; // filled in by scripts/web
const BUILD = ''; // filled in by scripts/web: a hash of all the files' hashes
const VERSION = BUILD || 'dev';
const CACHE = 'torivela-' + VERSION;
const LAZY = /\.tpf$/;

const keyOf = (name) => new Request(name + '?v=' + FILES[name]);

// The file a same-origin request stands for ('' and paths ending in '/' are the page).
function fileOf(request) {
  const url = new URL(request.url);
  if (url.origin !== location.origin) return null;
  const scope = new URL(self.registration.scope).pathname;
  if (!url.pathname.startsWith(scope)) return null;
  const name = url.pathname.slice(scope.length) || 'index.html';
  return name in FILES ? name : null;
}

// Whether an older build's cache holds any version of the file.
async function hadAny(name) {
  for (const key of await caches.keys()) {
    if (key === CACHE || !key.startsWith('torivela-')) continue;
    const requests = await (await caches.open(key)).keys();
    if (requests.some((r) => new URL(r.url).pathname.endsWith('/' + name))) return true;
  }
  return false;
}

async function olderCopy(name) {
  for (const key of await caches.keys()) {
    if (key === CACHE || !key.startsWith('torivela-')) continue;
    const hit = await (await caches.open(key)).match(keyOf(name));
    if (hit) return hit;
  }
  return null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map(async (name) => {
      if (await cache.match(keyOf(name))) return;
      const older = await olderCopy(name);
      if (older) return cache.put(keyOf(name), older);
      // Packs this browser never fetched (a first visit, another language) wait for the page.
      if (LAZY.test(name) && !(await hadAny(name))) return undefined;
      const response = await fetch(name, { cache: 'reload' });
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      return cache.put(keyOf(name), response);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key !== CACHE && key.startsWith('torivela-')) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// The page's "reload" of a waiting build.
self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(keyOf(name));
    if (hit) return hit;
    const response = await fetch(event.request);
    // Kept as it streams to the page, whose progress bar follows it.
    if (response.ok) event.waitUntil(cache.put(keyOf(name), response.clone()));
    return response;
  })());
});
