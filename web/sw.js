// The page's service worker: after the first visit the game starts without a network. One build
// is one cache, "lightfoot-<build>", holding the page, the script, the wasm, the packed content,
// the manifest and the icons. web/stamp.js writes the build's name and each file's SHA-256 into
// this file, so a new build is a new worker; it installs only when every file it fetched is the
// one its build made, and then takes over at once, dropping the caches of older builds.
//
// The page names its build in every file it asks for ("lightfoot.wasm?v=<build>"): such a
// request is answered from that build's cache or the network, never from another build's cache.
// The page itself comes from the network first, so a visit while online opens the newest build;
// offline (or when the server does not answer in time) it comes from this build's cache.
'use strict';

const BUILD = '@BUILD@';
const FILES = @FILES@;
const PREFIX = 'lightfoot-';
const CACHE = PREFIX + BUILD;
// How long a visit waits for the server's page before it opens the stored one.
const PAGE_WAIT_MS = 4000;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Fetches every file of the build and checks it against its SHA-256 before anything is stored:
// a server that already holds a newer build fails the install (the newer worker comes next).
async function storeBuild() {
  const checked = await Promise.all(FILES.map(async (file) => {
    const response = await fetch(new Request(file.url, { cache: 'no-cache' }));
    if (!response.ok) throw new Error(`${file.url}: ${response.status}`);
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (digest !== file.sha256) throw new Error(`${file.url} belongs to another build`);
    return [file.url, response];
  }));
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(checked.map(([url, response]) => cache.put(url, response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(storeBuild().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name)))));
});

async function page(request) {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), PAGE_WAIT_MS);
  try {
    const response = await fetch(request.url, { cache: 'no-cache', signal: abort.signal });
    if (response.ok) return response;
    throw new Error(`page: ${response.status}`);
  } catch (error) {
    const stored = await caches.match('./', { cacheName: CACHE, ignoreVary: true });
    if (stored) return stored;
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

async function ofBuild(request, build) {
  const stored = await caches.match(request, { cacheName: PREFIX + build, ignoreVary: true });
  return stored || fetch(request);
}

async function shellFile(request) {
  const stored = await caches.match(request, { cacheName: CACHE, ignoreVary: true });
  return stored || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate') {
    if (name === '' || name === 'index.html') event.respondWith(page(request));
    return;
  }
  const build = url.searchParams.get('v');
  if (build) {
    event.respondWith(ofBuild(request, build));
  } else if (FILES.some((file) => file.url === name)) {
    event.respondWith(shellFile(request));
  }
  // Anything else (remote values, the connection probe) goes to the network as it is.
});
