// The service worker of the page: it keeps every file of one build of the site in a cache
// named after that build's contents and serves them from there first, so that after one visit
// the game plays with no network. The build's files are checked against their hashes as they
// are stored, so that one cache never holds two builds' files. A new build waits until the next
// start of the page (the page asks it to take over when no other tab plays the old one); once
// it has, the old build's cache is removed.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'frandelwickery-' + BUILD;
const SCOPE = new URL('./', self.location).pathname;

async function hashOf(response) {
  const digest = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const [name, hash] of Object.entries(FILES)) {
      const response = await fetch(new Request(name, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
      if (await hashOf(response) !== hash) throw new Error(`${name} is not this build's`);
      await cache.put(name, response);
    }
  })().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('frandelwickery-') && name !== CACHE) await caches.delete(name);
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil((async () => {
    // A waiting worker controls no page yet: the tabs that still play the old build are found
    // only among those it does not control. The page asking is one of them.
    const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
      .filter((page) => new URL(page.url).pathname.startsWith(SCOPE));
    const alone = pages.length <= 1;
    event.ports[0].postMessage(alone ? 'taking-over' : 'not-now');
    if (alone) await self.skipWaiting();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(SCOPE)) return;
  let name = url.pathname.slice(SCOPE.length);
  if (event.request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  else if (url.search) return;
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(event.request);
  })());
});
