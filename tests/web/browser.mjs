// What the browser tests share: a static server for the built page on 127.0.0.1, Debian's
// Chromium started headless through puppeteer-core, and the page's files read back.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.script': 'text/plain', '.css': 'text/css', '.webmanifest': 'application/manifest+json',
};

// Serves each folder of `mounts` ({'/': dir, '/scripts/': dir}) as a plain static host does:
// no special headers, gzip for a browser that takes it. `answer(pathname)` may give a status to
// answer instead of the file (a failing host), `delay(pathname)` milliseconds to wait before
// answering (a slow one). Resolves to {url, close, requests}, `requests`
// counting the requests of each path.
export function serve(mounts, { answer = () => 0, delay = () => 0, port = 0 } = {}) {
  const requests = {};
  const sockets = new Set();
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const wait = delay(url.pathname);
    if (wait) await new Promise((r) => setTimeout(r, wait));
    requests[url.pathname] = (requests[url.pathname] || 0) + 1;
    const status = answer(url.pathname, requests[url.pathname]);
    if (status) {
      response.writeHead(status);
      response.end();
      return;
    }
    const prefix = Object.keys(mounts).filter((p) => url.pathname.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    let file = prefix ? path.join(mounts[prefix], decodeURIComponent(url.pathname.slice(prefix.length))) : null;
    if (file && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && path.extname(file) !== '.png') {
      headers['Content-Encoding'] = 'gzip';
      response.writeHead(200, headers);
      fs.createReadStream(file).pipe(zlib.createGzip({ level: 6 })).pipe(response);
      return;
    }
    headers['Content-Length'] = fs.statSync(file).size;
    response.writeHead(200, headers);
    fs.createReadStream(file).pipe(response);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      const close = () => new Promise((done) => {
        server.close(() => done());
        for (const socket of sockets) socket.destroy();
      });
      resolve({ url: `http://127.0.0.1:${server.address().port}`, port: server.address().port, close, requests });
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

// Begins a scripted run of the page whose findings go to `out`: it serves the built page of
// `site` and starts the browser with its profile in `out`. The run's script fills `lines` with
// the game's console lines and `result` with what it saw; `step(what)` notes a step done,
// `waitForLine(prefix, from, ms)` waits for a console line (from index `from` on) that starts
// with `prefix`, and `finish(log)` writes the lines to `out`/`log` and the result to
// `out`/result.json, then closes the browser and the server.
export async function startRun(site, out) {
  fs.mkdirSync(out, { recursive: true });
  const server = await serve({ '/': site });
  const chromium = await browser(path.join(out, 'profile'));
  const lines = [];
  const result = { steps: [] };
  const step = (what) => {
    result.steps.push(what);
    console.log(`step: ${what}`);
  };
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const waitForLine = async (prefix, from = 0, ms = 60000) => {
    const until = Date.now() + ms;
    while (Date.now() < until) {
      const i = lines.slice(from).findIndex((l) => l.startsWith(prefix));
      if (i >= 0) return from + i;
      await sleep(50);
    }
    throw new Error(`no line "${prefix}" within ${ms} ms`);
  };
  const finish = async (log) => {
    fs.writeFileSync(path.join(out, log), lines.map((l) => l + '\n').join(''));
    fs.writeFileSync(path.join(out, 'result.json'), JSON.stringify(result, null, 1));
    await chromium.close();
    server.close();
  };
  return { server, chromium, lines, result, step, sleep, waitForLine, finish };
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
