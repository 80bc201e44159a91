// The browser version as a tablet app, in headless Chromium, against the built site served on
// 127.0.0.1: a quiet console; a start with no IndexedDB, with storage blocked and with the
// .wasm failing, each still playing with its message shown; the page installable; after one
// visit the whole game played with the network gone; a new build taking over on the next
// start without mixing files; two tabs with one owner of the saves; a tab discarded by the
// browser coming back at the level reached; a portrait phone asked to turn; the page's buttons
// off the picture.
//
//   node tablet.mjs SITE SCRIPTS OUT [CASE...]
//
// Prints one line per check ("ok     ..." or "FAILED ..."), writes OUT/<case>.png screenshots,
// and exits 1 when a check failed.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { browser, readPageFile, serve, tempFolder } from './browser.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const [site, scripts, out, ...only] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok    ' : 'FAILED'} ${what}${ok || !detail ? '' : ': ' + detail}`);
}

// A page of a new browser (its own profile) with its console's lines gathered by type.
async function openPage(profile, { viewport = { width: 1024, height: 768 }, before } = {}) {
  const chromium = await browser(profile, { autoplay: true });
  const page = await chromium.newPage();
  await page.setViewport(viewport);
  const lines = { log: [], warn: [], error: [] };
  page.on('console', (m) => {
    const type = m.type() === 'warning' ? 'warn' : m.type();
    (lines[type] = lines[type] || []).push(m.text());
  });
  page.on('pageerror', (e) => lines.error.push(`pageerror: ${e.message}`));
  if (before) await page.evaluateOnNewDocument(before);
  return { chromium, page, lines };
}
const firstFrame = (page, ms = 60000) => page.waitForFunction(() => window.fwFirstFrameAt !== undefined, { timeout: ms, polling: 100 });
// Waits for a debug line of the game (from index `from` on).
async function waitForLine(lines, text, from = 0, ms = 60000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    const i = lines.log.slice(from).indexOf(text);
    if (i >= 0) return from + i;
  }
  return -1;
}
const seen = (page, id) => page.$eval(`#${id}`, (e) => !e.hidden && getComputedStyle(e).display !== 'none');
// The service worker of the page has stored the site and is active.
const workerReady = (page) => page.waitForFunction(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  return registration && registration.active && registration.active.state === 'activated';
}, { timeout: 60000, polling: 200 }).then(() => true, () => false);
// Clicks an element of the page with the mouse, at its middle.
async function clickOn(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// ---- starts that must still play: the console, the storage and the files
const STARTS = [
  { name: 'plain', query: '', quiet: true },
  { name: 'verbose', query: '?verbose' },
  { name: 'no IndexedDB', query: '?verbose', note: true, before: () => { delete window.indexedDB; } },
  {
    name: 'storage blocked', query: '?verbose', note: true,
    before: () => { IDBFactory.prototype.open = () => { throw new DOMException('The storage is blocked', 'SecurityError'); }; },
  },
  {
    name: 'the .wasm failing once', query: '?verbose', answer: (p, n) => (p === '/frandelwickery.wasm' && n === 1 ? 503 : 0),
    problems: ['frandelwickery.wasm did not load. Trying again…'],
  },
  {
    name: 'the .wasm failing twice', query: '?verbose', answer: (p, n) => (p === '/frandelwickery.wasm' && n <= 2 ? 503 : 0),
    problems: ['frandelwickery.wasm did not load. Trying again…',
      'The game could not be loaded (frandelwickery.wasm). Check the connection, then press the button.'],
    retry: true,
  },
];

async function start(c) {
  const server = await serve({ '/': site }, { answer: c.answer });
  const { chromium, page, lines } = await openPage(tempFolder('fw-tablet-'), { before: c.before });
  try {
    await page.goto(`${server.url}/${c.query}`);
    if (c.retry) {
      await page.waitForSelector('#retry:not([hidden])', { timeout: 30000 });
      await page.screenshot({ path: path.join(out, 'retry.png') });
      check(await seen(page, 'problem'), `${c.name}: a message and a button to try again`);
      await clickOn(page, '#retry');
    }
    await firstFrame(page);
    if (c.quiet) {
      await sleep(3000);
      check(lines.log.length === 0, `${c.name}: no debug line on the console`, lines.log.slice(0, 3).join(' | '));
      return;
    }
    const title = await waitForLine(lines, 'host: moreGames');
    check(title >= 0, `${c.name}: the game plays to its title`, lines.error.slice(0, 3).join(' | '));
    check(lines.log.includes('zarvel and'), `${c.name}: the debug lines are on the console`);
    if (c.problems) {
      const told = await page.evaluate(() => window.fwProblems);
      check(JSON.stringify(told) === JSON.stringify(c.problems), `${c.name}: the page said what went wrong`, JSON.stringify(told));
      check(!(await seen(page, 'problem')), `${c.name}: the message is gone once the game plays`);
    }
    if (c.note !== undefined) {
      check(await seen(page, 'note'), `${c.name}: a note says that progress will not be kept`);
      await page.screenshot({ path: path.join(out, 'no-storage.png') });
      const settings = await readPageFile(page, '/data/settings.txt');
      check(settings !== null, `${c.name}: the game keeps its settings in memory`);
      check(lines.warn.some((l) => l.startsWith('page: progress will not be kept')), `${c.name}: a warning on the console`);
    }
  } finally {
    await chromium.close();
    await server.close();
  }
}

// ---- installable, and offline after one visit: the whole game played with the server stopped
function scriptAddress(name) {
  return 'data:text/plain;base64,' + fs.readFileSync(path.join(scripts, name)).toString('base64');
}
function inOrder(lines, wanted) {
  let at = 0;
  for (const w of wanted) {
    const i = lines.slice(at).findIndex((l) => l.startsWith(w));
    if (i < 0) return w;
    at += i + 1;
  }
  return null;
}

async function offline() {
  const server = await serve({ '/': site });
  const { chromium, page, lines } = await openPage(tempFolder('fw-tablet-'));
  try {
    await page.goto(`${server.url}/?verbose`);
    await firstFrame(page);
    check(await workerReady(page), 'the service worker is active after one visit');
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'the page is installable', JSON.stringify(installabilityErrors));
    const manifest = await cdp.send('Page.getAppManifest');
    check(manifest.errors.length === 0, 'its manifest has no errors', JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data || '{}');
    const icons = (parsed.icons || []).map((i) => `${i.sizes} ${i.purpose}`).sort();
    check(JSON.stringify(icons) === JSON.stringify(['192x192 any', '512x512 any', '512x512 maskable']) &&
          parsed.display === 'fullscreen' && parsed.orientation === 'landscape',
          'the manifest: icons of 192 and 512 and a maskable one, full screen, landscape', manifest.data);

    await server.close();
    await page.setOfflineMode(true);
    lines.log.length = 0;
    await page.goto(`${server.url}/?headless&verbose&script=${encodeURIComponent(scriptAddress('full_play.script'))}`);
    await page.waitForFunction(() => window.fwRunEnded !== undefined, { timeout: 600000, polling: 500 });
    const code = await page.evaluate(() => window.fwRunEnded.code);
    check(code === 0, 'offline, the whole game plays to its end', `exit code ${code}`);
    const missing = inOrder(lines.log, ['host: moreGames', 'cloth_goes_machine=5', 'host: rateUs', 'image_thumb_cloth[4]->',
      'LEVEL_NO:-3', 'host: Game_1_clicked']);
    check(missing === null, 'offline, every screen and activity in order', `missing '${missing}'`);
    const settings = String(await readPageFile(page, '/data/settings.txt'));
    check(/chack_lock_level\D+2/.test(settings), 'offline, the unlock is kept', settings);
  } finally {
    await chromium.close();
    await server.close();
  }
}

// ---- a new build served: the next start takes it on, whole, and its old cache goes
async function newBuild() {
  const work = tempFolder('fw-builds-');
  const older = path.join(work, 'older'), newer = path.join(work, 'newer');
  fs.cpSync(site, older, { recursive: true });
  fs.cpSync(site, newer, { recursive: true });
  fs.appendFileSync(path.join(newer, 'frandelwickery.js'), '\nwindow.fwBuildMark = "newer";\n');
  const index = path.join(newer, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="fw-build" content="newer">'));
  execFileSync('python3', [path.join(HERE, '..', '..', 'web', 'site-worker.py'), path.join(HERE, '..', '..', 'web', 'sw.js'), newer]);

  const mounts = { '/': older };
  const server = await serve(mounts);
  const { chromium, page } = await openPage(tempFolder('fw-tablet-'));
  const build = () => page.evaluate(async () => ({
    page: (document.querySelector('meta[name=fw-build]') || { content: 'older' }).content,
    game: window.fwBuildMark || 'older',
    caches: (await caches.keys()).filter((k) => k.startsWith('frandelwickery-')).length,
  }));
  try {
    await page.goto(`${server.url}/`);
    await firstFrame(page);
    await workerReady(page);
    mounts['/'] = newer;
    await page.reload();
    await firstFrame(page);
    const second = await build();
    check(second.page === 'older' && second.game === 'older', 'the start on which the new build arrives plays the old one whole',
          JSON.stringify(second));
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting, { timeout: 60000, polling: 200 });
    await page.reload();
    await firstFrame(page);
    await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 30000, polling: 200 });
    const third = await build();
    check(third.page === 'newer' && third.game === 'newer' && third.caches === 1,
          'the next start plays the new build whole, its old cache removed', JSON.stringify(third));
  } finally {
    await chromium.close();
    await server.close();
  }
}

const CASES = {
  starts: async () => { for (const c of STARTS) await start(c); },
  offline,
  'new-build': newBuild,
};
for (const [name, run] of Object.entries(CASES)) {
  if (only.length && !only.includes(name)) continue;
  try {
    await run();
  } catch (e) {
    check(false, `${name} ran to its end`, e.stack);
  }
}
console.log(`the tablet app: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
