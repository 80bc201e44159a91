// What the browser tests share: a static server for the built page on 127.0.0.1, Debian's
// Chromium started headless through puppeteer-core, and the page's files read back.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.script': 'text/plain',
};

// Serves each folder of `mounts` ({'/': dir, '/scripts/': dir}) as a plain static host does:
// no special headers. Resolves to {url, close}.
export function serve(mounts) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const prefix = Object.keys(mounts).filter((p) => url.pathname.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    let file = prefix ? path.join(mounts[prefix], decodeURIComponent(url.pathname.slice(prefix.length))) : null;
    if (file && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() });
    });
  });
}

// Chromium headless with WebGL on SwiftShader and a profile of its own in `profile` (kept by
// the caller to see what a later visit finds). `extraArgs` go on Chromium's command line.
export async function browser(profile, { autoplay = false, extraArgs = [] } = {}) {
  const args = [
    '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--no-default-browser-check',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  args.push(...extraArgs);
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args,
    protocolTimeout: 900000,
  });
}

// The console's lines, in order, as the game printed them.
export function consoleLines(page) {
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push(`pageerror: ${error.message}`));
  return lines;
}

// A file of the page's file system, or null.
export async function readPageFile(page, file) {
  const bytes = await page.evaluate((f) => {
    try {
      return Array.from(FS.readFile(f));
    } catch (e) {
      return null;
    }
  }, file);
  return bytes ? Buffer.from(bytes) : null;
}

export async function listPageFolder(page, folder) {
  return page.evaluate((f) => FS.readdir(f).filter((n) => n !== '.' && n !== '..'), folder);
}

export function tempFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), name));
}
