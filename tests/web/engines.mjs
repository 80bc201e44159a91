// The browser version in Firefox ESR (puppeteer-core over WebDriver BiDi) and in WebKitGTK
// (WebKitWebDriver with its MiniBrowser, a plain W3C WebDriver session, under a virtual X
// display): plays scripts on simulated time as play_scripts.mjs does in Chromium, writing the
// same files, and then plays from the title into the level selection screen with the mouse.
//
//   node engines.mjs ENGINE SITE SCRIPTS OUT NAME=QUERY...
//
// ENGINE is firefox or webkit. Besides play_scripts.mjs's files it writes OUT/mouse.json (what
// the mouse play saw) and OUT/mouse-levels.png (the page after it).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './browser.mjs';

const [engine, site, scripts, out, ...runs] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const WIDTH = 1024, HEIGHT = 768;

// ---- one small driver for each engine: go to an address, run a function in the page (its
// source and one argument, its promise awaited), click with the mouse, take a screenshot.
async function firefox() {
  const ff = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    protocol: 'webDriverBiDi', protocolTimeout: 900000,
    extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 },
  });
  const page = await ff.newPage();
  await page.setViewport({ width: WIDTH, height: HEIGHT });
  return {
    goto: (url) => page.goto(url),
    run: (source, arg) => page.evaluate(`(${source})(${JSON.stringify(arg)})`),
    click: (x, y) => page.mouse.click(x, y),
    screenshot: (file) => page.screenshot({ path: file }),
    close: () => ff.close(),
  };
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function webkit() {
  const port = await freePort();
  const driver = spawn(process.env.WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, where, body) => {
    const response = await fetch(base + where, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${where}: ${JSON.stringify(answer.value).slice(0, 300)}`);
    return answer.value;
  };
  for (let i = 0; ; ++i) {
    try {
      await call('GET', '/status');
      break;
    } catch (e) {
      if (i === 100) throw new Error('WebKitWebDriver did not start');
      await sleep(100);
    }
  }
  const binary = process.env.WEBKIT_BROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  const session = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } },
  });
  const at = `/session/${session.sessionId}`;
  await call('POST', `${at}/timeouts`, { script: 900000, pageLoad: 120000 });
  const run = async (source, arg) => {
    const answer = await call('POST', `${at}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve((${source})(arguments[0])).then((v) => done({ v }), (e) => done({ e: String(e) }));`,
      args: [arg === undefined ? null : arg],
    });
    if (answer.e) throw new Error(answer.e);
    return answer.v;
  };
  // The window sized so that the page inside it is 1024 x 768.
  let rect = await call('GET', `${at}/window/rect`);
  for (let i = 0; i < 3; ++i) {
    const inner = await run('() => [innerWidth, innerHeight]');
    if (inner[0] === WIDTH && inner[1] === HEIGHT) break;
    rect = await call('POST', `${at}/window/rect`, { width: rect.width + WIDTH - inner[0], height: rect.height + HEIGHT - inner[1] });
  }
  return {
    goto: (url) => call('POST', `${at}/url`, { url }),
    run,
    click: (x, y) => call('POST', `${at}/actions`, {
      actions: [{
        type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' },
          { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 }],
      }],
    }).then(() => call('DELETE', `${at}/actions`)),
    screenshot: async (file) => fs.writeFileSync(file, Buffer.from(await call('GET', `${at}/screenshot`), 'base64')),
    close: async () => {
      await call('DELETE', at).catch(() => {});
      driver.kill();
    },
  };
}

// Waits until `source` (a function of the page) gives a true value.
async function waitFor(page, source, ms, arg) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(250)) {
    if (await page.run(source, arg)) return true;
  }
  return false;
}
const readFile = (page, file) => page.run((f) => {
  try {
    const bytes = FS.readFile(f);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  } catch (e) {
    return null;
  }
}, file).then((b) => (b === null ? null : Buffer.from(b, 'base64')));

const server = await serve({ '/': site, '/scripts/': scripts });
const page = await (engine === 'webkit' ? webkit() : firefox());
let failed = false;
try {
  for (const run of runs) {
    const eq = run.indexOf('=');
    const name = run.slice(0, eq), query = run.slice(eq + 1);
    await page.goto(`${server.url}/?lines&${query}`);
    const ended = await waitFor(page, () => window.fwRunEnded !== undefined, 600000);
    const code = ended ? String(await page.run(() => window.fwRunEnded.code)) : 'none';
    const other = ended ? [] : ['driver: the run did not end'];
    failed ||= !ended;
    fs.writeFileSync(path.join(out, `${name}.log`), (await page.run(() => window.fwLines)).map((l) => l + '\n').join(''));
    fs.writeFileSync(path.join(out, `${name}.console`), other.map((l) => l + '\n').join(''));
    fs.writeFileSync(path.join(out, `${name}.code`), code + '\n');
    const shots = path.join(out, 'shots', name);
    fs.mkdirSync(shots, { recursive: true });
    for (const file of await page.run(() => FS.readdir('/shots').filter((n) => n !== '.' && n !== '..'))) {
      fs.writeFileSync(path.join(shots, file), await readFile(page, `/shots/${file}`));
    }
    const offered = await page.run(async () => {
      const link = document.getElementById('photo');
      if (link.hidden) return null;
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });
    if (offered) fs.writeFileSync(path.join(out, `${name}.download.png`), Buffer.from(offered, 'base64'));
    const data = path.join(out, `data-${name}`);
    fs.mkdirSync(data, { recursive: true });
    for (const file of ['settings.txt', 'Image_Save.png']) {
      const bytes = await readFile(page, `/data/${file}`);
      if (bytes) fs.writeFileSync(path.join(data, file), bytes);
    }
  }

  // The mouse: from the title, the play button clicked, into the level selection screen.
  const mouse = { title: false, levels: false };
  await page.goto(`${server.url}/?lines&verbose`);
  const has = (text) => page.run((t) => window.fwLines.includes(t), text);
  mouse.title = await waitFor(page, (t) => window.fwLines.includes(t), 120000, 'host: moreGames');
  await sleep(500);
  for (let i = 0; i < 10 && mouse.title && !mouse.levels; ++i) {
    await page.click(500 * (WIDTH / 1024), 468 * (HEIGHT / 768));
    for (let j = 0; j < 12 && !mouse.levels; ++j) {
      await sleep(250);
      mouse.levels = await has('host: AppLovin_FullAd');
    }
  }
  await sleep(1500);
  mouse.unlocked = await has('5'); // the level screen read the unlock kept by the runs before
  await page.screenshot(path.join(out, 'mouse-levels.png'));
  fs.writeFileSync(path.join(out, 'mouse.json'), JSON.stringify(mouse));
} catch (e) {
  console.log(`driver: ${e.stack}`);
  failed = true;
} finally {
  await page.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
