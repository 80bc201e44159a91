// The page's album in headless Chromium: three photos taken in one scripted play become three
// dated entries of the album, latest first, each downloading as a PNG; a reload finds them
// again in the browser's storage; a browser without storage keeps them for the visit in
// memory; it keeps the latest 50. Screenshots of the album opened, in a side bar and folded away.
//
//   node album.mjs SITE OUT
//
// Prints one line per check ("ok     ..." or "FAILED ..."), writes OUT/album-*.png, and exits 1
// when a check failed.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { browser, serve } from './browser.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const [site, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
// Each run starts from browsers that have kept nothing.
for (const profile of ['profile', 'profile-no-storage']) fs.rmSync(path.join(out, profile), { recursive: true, force: true });
let failed = 0;
function check(ok, what, detail = '') {
  if (!ok) ++failed;
  console.log(`${ok ? 'ok    ' : 'FAILED'} ${what}${ok || !detail ? '' : ': ' + detail}`);
}
const NAME = /^frandelwickery-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.png$/;
const PNG = [137, 80, 78, 71, 13, 10, 26, 10];

// The album as the page offers it: each entry's file name, the date it shows, and the first
// bytes of what its link downloads.
async function album(page) {
  return page.evaluate(async () => Promise.all(Array.from(document.querySelectorAll('#album a')).map(async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return { name: link.download, shown: link.textContent, head: Array.from(bytes.slice(0, 8)), size: bytes.length };
  })));
}
const isPng = (entry) => PNG.every((b, i) => entry.head[i] === b) && entry.size > 1000;

async function playThreePhotos(page, server) {
  await page.goto(`${server.url}/?headless&no-offline&seed=1&script=/scripts/three_photos.script`);
  await page.waitForFunction(() => window.fwRunEnded !== undefined, { timeout: 300000, polling: 500 });
  return album(page);
}

const server = await serve({ '/': site, '/scripts/': path.join(HERE, 'scripts') });
try {
  {
    const chromium = await browser(path.join(out, 'profile'), { autoplay: true });
    const page = await chromium.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    const played = await playThreePhotos(page, server);
    const names = played.map((e) => e.name);
    check(played.length === 3 && names.every((n) => NAME.test(n)), 'three photos make three dated album entries', JSON.stringify(names));
    check(new Set(names).size === 3 &&
          played.every((e) => e.shown.length > 0), 'each entry has a name of its own and shows its date', JSON.stringify(played));
    const order = (n) => n.replace(/\.png$/, '').replace(/(\d{6})$/, '$1-1').replace(/-(\d+)$/, (m, k) => '-' + k.padStart(4, '0'));
    check(names.every((n, i) => i === 0 || order(names[i - 1]) > order(n)), 'the latest photo comes first', JSON.stringify(names));
    check(played.every(isPng), 'each entry downloads as a PNG', JSON.stringify(played.map((e) => [e.head, e.size])));
    const latest = await page.evaluate(() => !document.getElementById('photo').hidden);
    check(latest, 'the latest photo is still offered by its own button');

    // A reload (a plain visit, no script) finds the album in the browser's storage.
    await page.setViewport({ width: 1400, height: 768 });
    await page.goto(`${server.url}/?no-offline`);
    await page.waitForFunction(() => window.fwFirstFrameAt !== undefined, { timeout: 120000, polling: 200 });
    const again = await album(page);
    check(JSON.stringify(again.map((e) => e.name)) === JSON.stringify(names) && again.every(isPng),
          'after a reload the same three photos are in the album', JSON.stringify(again.map((e) => e.name)));
    await page.click('#album-open');
    const laid = await page.evaluate(() => {
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      const scale = Math.min(canvas.width / 1024, canvas.height / 768);
      const left = (canvas.width - 1024 * scale) / 2;
      const list = document.getElementById('album').getBoundingClientRect();
      const button = document.getElementById('album-open').getBoundingClientRect();
      return { open: !document.getElementById('album').hidden, listLeft: list.left, buttonLeft: button.left, pictureRight: left + 1024 * scale };
    });
    check(laid.open && laid.listLeft >= laid.pictureRight - 0.5 && laid.buttonLeft >= laid.pictureRight - 0.5,
          'in a side bar the album opens beside the picture, never over it', JSON.stringify(laid));
    await page.screenshot({ path: path.join(out, 'album-side-bar.png') });
    await page.setViewport({ width: 1024, height: 768 });
    await page.click('#more');
    await page.screenshot({ path: path.join(out, 'album-folded.png') });

    // An album already long from earlier visits (48 older photos put into the page's storage
    // beside the three): the same three photos once more, each the same in size as an earlier
    // one, make three more entries, and the album keeps the latest 50, the oldest four dropped.
    await page.evaluate(() => new Promise((done) => {
      for (let s = 0; s < 48; ++s) {
        FS.writeFile(`/data/album/frandelwickery-2020-01-01-0000${String(s).padStart(2, '0')}.png`, FS.readFile('/data/Image_Save.png'));
      }
      FS.syncfs(false, done);
    }));
    const capped = (await playThreePhotos(page, server)).map((e) => e.name);
    const taken = capped.filter((n) => !names.includes(n) && !n.startsWith('frandelwickery-2020-'));
    const older = Array.from({ length: 48 }, (_, s) => `frandelwickery-2020-01-01-0000${String(s).padStart(2, '0')}.png`).reverse();
    const expected = [...taken, ...names, ...older].slice(0, 50);
    check(taken.length === 3 && capped.length === 50 && JSON.stringify(capped) === JSON.stringify(expected),
          'the album keeps the latest 50 photos and drops the oldest', JSON.stringify([capped.length, capped.slice(0, 6), capped.slice(-2)]));
    await chromium.close();
  }
  {
    // No IndexedDB: the album lives in memory for the visit.
    const chromium = await browser(path.join(out, 'profile-no-storage'), { autoplay: true });
    const page = await chromium.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(() => { delete window.indexedDB; });
    const played = await playThreePhotos(page, server);
    check(played.length === 3 && played.every((e) => NAME.test(e.name) && isPng(e)),
          'without storage the three photos are in the album from memory', JSON.stringify(played.map((e) => e.name)));
    await chromium.close();
  }
} finally {
  server.close();
}
process.exit(failed ? 1 : 0);
