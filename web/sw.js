// The page's service worker: after one visit the game opens and plays with no network. scripts/web writes
// this file into build/web/ with the build's version (a hash of every file it lists) and its file list.
//
// Each build keeps its files in a cache of its own, filled whole before the worker takes over: a page
// never mixes the files of two builds. A new build's worker waits until no page of the old one is open
// (the next start of the game uses it), then deletes the old caches. What is not one of the build's files
// (a replayed input, another host) goes to the network as the page asked for it.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'grondel-' + VERSION;
const PREFIX = 'grondel-';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // Past the browser's HTTP cache, which may still hold a file of the build before.
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

/// The build's file a request names, or null: the page itself under any query (?seed=...), or one of FILES.
function buildFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (request.mode === 'navigate' && name === 'index.html') return 'index.html';
  return FILES.includes(name) && url.search === '' ? name : null;
}

self.addEventListener('fetch', (event) => {
  const file = buildFile(event.request);
  if (file === null) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(file)).then((cached) => cached || fetch(event.request)));
});
