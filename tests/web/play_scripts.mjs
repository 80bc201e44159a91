// Plays scripts in the browser version on simulated time, one after another in one tab of one
// browser: each later one is a reload of the page, which finds what the earlier ones kept in
// the browser's storage.
//
//   node play_scripts.mjs SITE SCRIPTS OUT NAME=QUERY...
//
// SITE is the built page, SCRIPTS the folder of the scripts (served as /scripts/), QUERY the
// page's options for the run (e.g. "headless&script=/scripts/full_play.script&screenshot=5:loading.png").
// For each run NAME it writes OUT/NAME.log (the game's console lines), OUT/NAME.code (the
// run's exit code), OUT/NAME.console (the browser's own messages), OUT/shots/NAME/*.png and
// OUT/data-NAME/ (settings.txt and Image_Save.png as the page's storage holds them after it)
// and OUT/NAME.download.png (the photo the page offers for download, if it offers one).
import fs from 'node:fs';
import path from 'node:path';
import { browser, listPageFolder, readPageFile, serve } from './browser.mjs';

const [site, scripts, out, ...runs] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const server = await serve({ '/': site, '/scripts/': scripts });
const chromium = await browser(path.join(out, 'profile'), { autoplay: true });
let failed = false;
try {
  const page = await chromium.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  let game = [], other = [];
  page.on('console', (m) => (m.type() === 'log' ? game : other).push(m.text()));
  page.on('pageerror', (e) => other.push(`pageerror: ${e.message}`));
  for (const run of runs) {
    const eq = run.indexOf('=');
    const name = run.slice(0, eq), query = run.slice(eq + 1);
    game = [];
    other = [];
    await page.goto(`${server.url}/?${query}`);
    let code = 'none';
    try {
      await page.waitForFunction(() => window.fwRunEnded !== undefined, { timeout: 600000, polling: 500 });
      code = String(await page.evaluate(() => window.fwRunEnded.code));
    } catch (e) {
      other.push(`driver: the run did not end: ${e.message}`);
      failed = true;
    }
    fs.writeFileSync(path.join(out, `${name}.log`), game.map((l) => l + '\n').join(''));
    fs.writeFileSync(path.join(out, `${name}.console`), other.map((l) => l + '\n').join(''));
    fs.writeFileSync(path.join(out, `${name}.code`), code + '\n');
    const shots = path.join(out, 'shots', name);
    fs.mkdirSync(shots, { recursive: true });
    for (const file of await listPageFolder(page, '/shots')) {
      fs.writeFileSync(path.join(shots, file), await readPageFile(page, `/shots/${file}`));
    }
    // The photo the page offers for download, as the player would save it.
    const offered = await page.evaluate(async () => {
      const link = document.getElementById('photo');
      if (link.hidden) return null;
      return Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
    });
    if (offered) fs.writeFileSync(path.join(out, `${name}.download.png`), Buffer.from(offered));
    const data = path.join(out, `data-${name}`);
    fs.mkdirSync(data, { recursive: true });
    for (const file of ['settings.txt', 'Image_Save.png']) {
      const bytes = await readPageFile(page, `/data/${file}`);
      if (bytes) fs.writeFileSync(path.join(data, file), bytes);
    }
  }
} finally {
  await chromium.close();
  server.close();
}
process.exit(failed ? 1 : 0);
