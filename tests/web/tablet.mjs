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

// ---- two tabs: only the owner of the saves writes; the other waits with its picture, and
// takes over with the latest saves once the owner is closed or frozen by the browser
const keptFiles = async (page) => ({
  settings: String(await readPageFile(page, '/data/settings.txt')),
  photo: (await readPageFile(page, '/data/Image_Save.png')) !== null,
});
async function twoTabs() {
  const server = await serve({ '/': site });
  const { chromium, page: first, lines } = await openPage(tempFolder('fw-tablet-'));
  try {
    for (const how of ['closed', 'frozen']) {
      const full = `${server.url}/?headless&verbose&script=${encodeURIComponent(scriptAddress('full_play.script'))}`;
      const owner = how === 'closed' ? first : await chromium.newPage();
      await owner.setViewport({ width: 1024, height: 768 });
      await owner.goto(full);
      await firstFrame(owner);
      const other = await chromium.newPage();
      await other.setViewport({ width: 1024, height: 768 });
      await other.goto(`${server.url}/?verbose`);
      await other.waitForSelector('#elsewhere:not([hidden])', { timeout: 30000 });
      // A tab in the background gets no animation frames: the first one plays in front.
      await owner.bringToFront();
      await owner.waitForFunction(() => window.fwRunEnded !== undefined, { timeout: 600000, polling: 500 });
      const ownerKept = await keptFiles(owner);
      check(/chack_lock_level\D+2/.test(ownerKept.settings) && ownerKept.photo, `${how}: the first tab played to the unlock and the photo`);
      const waiting = await other.evaluate(() => ({ started: window.Module !== undefined, kept: window.fwKept }));
      check(!waiting.started && waiting.kept === 0, `${how}: the second tab shows the other-tab picture and neither starts nor writes`,
            JSON.stringify(waiting));
      await other.bringToFront();
      await other.screenshot({ path: path.join(out, `other-tab-${how}.png`) });
      if (how === 'closed') await owner.close();
      else await (await owner.createCDPSession()).send('Page.setWebLifecycleState', { state: 'frozen' });
      await firstFrame(other);
      const taken = await keptFiles(other);
      check(/chack_lock_level\D+2/.test(taken.settings) && taken.photo, `${how}: the second tab takes over with the first one's saves`,
            taken.settings);
      // The second tab writes its own launch; a reload of it still finds the unlock and the photo.
      await other.waitForFunction(() => window.fwKept > 0, { timeout: 30000, polling: 200 });
      await other.reload();
      await firstFrame(other);
      const again = await keptFiles(other);
      check(/chack_lock_level\D+2/.test(again.settings) && again.photo, `${how}: after its writes and a reload the unlock and the photo are kept`,
            again.settings);
      await other.close();
    }
  } finally {
    await chromium.close();
    await server.close();
  }
}

// A point of the game's 1024 x 768 picture, letterboxed in the middle of the page.
async function at(page, x, y) {
  const { w, h } = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const scale = Math.min(w / 1024, h / 768);
  return { x: (w - 1024 * scale) / 2 + x * scale, y: (h - 768 * scale) / 2 + y * scale };
}
// Clicks the title's play button until the level selection screen is built; an action that
// lands while the game holds its input frozen is dropped, as on the phone.
async function toLevels(page, lines) {
  const from = lines.log.length;
  for (let i = 0; i < 10; ++i) {
    const play = await at(page, 500, 468);
    await page.mouse.click(play.x, play.y);
    if (await waitForLine(lines, 'host: AppLovin_FullAd', from, 3000) >= 0) return true;
  }
  return false;
}

// ---- a tab the browser discarded comes back at the level reached; other starts do not
async function discarded() {
  const server = await serve({ '/': site });
  const fake = () => Object.defineProperty(Document.prototype, 'wasDiscarded', { get: () => sessionStorage.getItem('fake-discard') === '1' });
  const { chromium, page, lines } = await openPage(tempFolder('fw-tablet-'), { before: fake });
  try {
    await page.goto(`${server.url}/?headless&verbose&script=${encodeURIComponent(scriptAddress('full_play.script'))}`);
    await page.waitForFunction(() => window.fwRunEnded !== undefined, { timeout: 600000, polling: 500 });
    check(lines.log.includes('LEVEL_NO:-3'), 'the first run reached the ironing level');
    const starts = [
      { how: 'a discarded tab reloaded by the browser', discard: true, level: true },
      { how: 'a reload by the player', discard: false, level: false },
      { how: 'a new tab', tab: true, level: false },
    ];
    let tab = page, tabLines = lines;
    for (const start of starts) {
      if (start.tab) {
        // A new visit, once the tab before is closed (while it is open the new one would wait).
        await tab.close();
        tab = await chromium.newPage();
        await tab.setViewport({ width: 1024, height: 768 });
        tabLines = { log: [] };
        tab.on('console', (m) => m.type() === 'log' && tabLines.log.push(m.text()));
        await tab.evaluateOnNewDocument(fake);
        await tab.goto(`${server.url}/?verbose`);
      } else {
        await tab.evaluate((d) => sessionStorage.setItem('fake-discard', d ? '1' : '0'), start.discard);
        tabLines.log.length = 0;
        await tab.goto(`${server.url}/?verbose`);
      }
      await firstFrame(tab);
      await waitForLine(tabLines, 'host: moreGames');
      const reached = await toLevels(tab, tabLines);
      await sleep(1500);
      const restored = tabLines.log.includes('LEVEL_NO:-3');
      check(reached && restored === start.level,
            `${start.how}: the level screen ${start.level ? 'shows the ironing level reached' : 'starts as a launch does'}`,
            `level screen ${reached ? 'reached' : 'not reached'}, LEVEL_NO:-3 ${restored ? 'printed' : 'not printed'}`);
    }
  } finally {
    await chromium.close();
    await server.close();
  }
}

// ---- a phone held upright: the turn picture shows and the game waits; turned, it goes on
async function portrait() {
  const server = await serve({ '/': site });
  const { chromium, page, lines } = await openPage(tempFolder('fw-tablet-'), { viewport: { width: 390, height: 844, hasTouch: true, isMobile: true } });
  try {
    await page.goto(`${server.url}/?verbose`);
    await firstFrame(page);
    check(await seen(page, 'turn'), 'portrait 390 x 844: the turn picture shows');
    await page.screenshot({ path: path.join(out, 'portrait.png') });
    // The loading screen lasts 10 s, the title asks for the host's games 1 s after: it must not.
    await sleep(14000);
    check(!lines.log.includes('host: moreGames'), 'portrait: the game waits on its loading screen');
    await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
    const gone = await page.waitForFunction(() => document.getElementById('turn').hidden, { timeout: 5000 }).then(() => true, () => false);
    check(gone, 'turned to landscape: the turn picture is gone');
    check(await waitForLine(lines, 'host: moreGames') >= 0, 'turned to landscape: the game goes on to its title');
    await page.screenshot({ path: path.join(out, 'landscape.png') });
  } finally {
    await chromium.close();
    await server.close();
  }
}

// ---- the page's buttons never over the picture; full screen keeps them; Escape there only
// leaves full screen
const WINDOWS = [
  { size: [1024, 768], folded: true },
  { size: [1280, 720], folded: false },
  { size: [1250, 768], folded: false },
  { size: [1100, 768], folded: true },
  { size: [844, 390], folded: false },
  { size: [1024, 900], folded: false },
];
async function buttons() {
  const server = await serve({ '/': site });
  const { chromium, page, lines } = await openPage(tempFolder('fw-tablet-'));
  try {
    await page.goto(`${server.url}/?verbose`);
    await firstFrame(page);
    // A photo kept, as the game's camera button leaves one: the page offers it for download.
    await page.evaluate(() => {
      FS.writeFile('/data/Image_Save.png', new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]));
      Module.fwKeep(1);
    });
    for (const { size: [width, height], folded } of WINDOWS) {
      await page.setViewport({ width, height });
      await sleep(300);
      const laid = await page.evaluate(() => {
        const w = innerWidth, h = innerHeight, scale = Math.min(w / 1024, h / 768);
        const picture = { left: (w - 1024 * scale) / 2, top: (h - 768 * scale) / 2, right: (w + 1024 * scale) / 2, bottom: (h + 768 * scale) / 2 };
        const boxes = [...document.querySelectorAll('#controls a, #controls button')].filter((e) => e.offsetParent !== null)
          .map((e) => ({ id: e.id, ...e.getBoundingClientRect().toJSON() }));
        const over = boxes.filter((b) => b.left < picture.right - 0.5 && b.right > picture.left + 0.5 && b.top < picture.bottom - 0.5 && b.bottom > picture.top + 0.5);
        return { boxes, over };
      });
      const ids = laid.boxes.map((b) => b.id);
      const ok = folded
        ? JSON.stringify(ids) === '["more"]' && laid.boxes[0].width <= 40 && laid.boxes[0].height <= 40
        : laid.over.length === 0 && ids.includes('fullscreen') && ids.includes('photo') && !ids.includes('more');
      check(ok, `${width} x ${height}: the page's buttons are ${folded ? 'folded into one small control' : 'in the letterbox bars, off the picture'}`,
            JSON.stringify(laid));
      await page.screenshot({ path: path.join(out, `buttons-${width}x${height}.png`) });
    }
    await page.setViewport({ width: 1280, height: 720 });
    await waitForLine(lines, 'host: moreGames');
    check(await toLevels(page, lines), 'the level selection screen, by mouse');
    await sleep(1500);
    await clickOn(page, '#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 5000 }).catch(() => {});
    const full = await page.evaluate(() => ({ element: document.fullscreenElement && document.fullscreenElement.tagName, photo: document.getElementById('photo').offsetParent !== null }));
    check(full.element === 'HTML' && full.photo, 'full screen takes the whole page, the photo still offered', JSON.stringify(full));
    let from = lines.log.length;
    await page.keyboard.press('Escape');
    await sleep(2000);
    const left = await page.evaluate(() => document.fullscreenElement === null);
    check(left && !lines.log.slice(from).includes('You pressed back button'), 'Escape in full screen only leaves full screen',
          `${left ? 'left' : 'still in'} full screen; ${lines.log.slice(from).filter((l) => l.startsWith('You pressed')).length} back presses`);
    from = lines.log.length;
    await page.keyboard.press('Escape');
    check(await waitForLine(lines, 'You pressed back button', from, 5000) >= 0, 'Escape out of full screen is the back key again');
  } finally {
    await chromium.close();
    await server.close();
  }
}

// ---- the first frame early: the game starts with the loading screen's own files, the rest
// comes while it plays, and the title waits for it when it is late
async function streamed() {
  const late = 16000;
  const server = await serve({ '/': site }, { delay: (p) => (p === '/frandelwickery-rest.data' ? late : 0) });
  const { chromium, page, lines } = await openPage(tempFolder('fw-tablet-'));
  try {
    await page.goto(`${server.url}/?verbose`);
    await firstFrame(page);
    check(await page.evaluate(() => window.fwRestIn === undefined), 'the loading screen shows before the second package is in');
    await sleep(13000);
    const waiting = { title: lines.log.includes('host: moreGames'), note: await seen(page, 'note'), rest: await page.evaluate(() => window.fwRestIn !== undefined) };
    check(!waiting.title && waiting.note && !waiting.rest, 'with the second package late, the game waits on its loading screen, saying so',
          JSON.stringify(waiting));
    check(await waitForLine(lines, 'host: moreGames', 0, 60000) >= 0, 'once it is in, the game goes on to its title');
    check(await toLevels(page, lines), 'and into the level selection screen, by mouse');
    await sleep(1000);
    check(lines.warn.filter((l) => l.startsWith('warning:')).length === 0, 'every picture and sound of the second package found',
          lines.warn.filter((l) => l.startsWith('warning:')).slice(0, 3).join(' | '));
  } finally {
    await chromium.close();
    await server.close();
  }
}

const CASES = {
  starts: async () => { for (const c of STARTS) await start(c); },
  offline,
  'new-build': newBuild,
  'two-tabs': twoTabs,
  discarded,
  portrait,
  buttons,
  streamed,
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
