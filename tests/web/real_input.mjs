// Plays the browser version with real input, as a child at a tablet would: puppeteer's mouse,
// touch and keys, in real time, no script. From the title to a cloth sorted into its basket in
// washing, in a window resized twice (landscape, portrait, wide), then back out to the host's
// exit dialog: answered with Enter, then with Space (the game plays on), then left by a click.
//
//   node real_input.mjs SITE OUT
//
// Writes OUT/real_input.log (the game's console lines), OUT/result.json (what was seen) and
// OUT/*.png (the game's picture before and after the sort, and the whole page in the portrait
// window); run_real_input.py checks them.
import path from 'node:path';
import { startRun } from './browser.mjs';

const [site, out] = process.argv.slice(2);
const { server, chromium, lines, result, step, sleep, waitForLine, finish } = await startRun(site, out);

try {
  const page = await chromium.newPage();
  page.on('console', (m) => m.type() === 'log' && lines.push(m.text()));
  // The page asks its exit question in itself; a browser's own dialog would leave on Enter.
  page.on('dialog', async (dialog) => {
    result.browserDialog = dialog.message();
    await dialog.dismiss();
  });
  // An action that lands while the game holds its input frozen (a transition or an animation
  // playing) is dropped, as on the phone: done again after a while, as a child would, until
  // the line it gives appears.
  const until = async (what, action, prefix, from) => {
    for (let i = 0; i < 10; ++i) {
      await action();
      const found = await waitForLine(prefix, from, 4000).catch(() => -1);
      if (found >= 0) return found;
    }
    throw new Error(`${what} never gave "${prefix}"`);
  };
  // The canvas fills the page, its pixels following its size; the game's 1024 x 768 picture
  // is on it as large as fits, in the middle.
  const canvasBox = () => page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height, pixels: [c.width, c.height] };
  });
  const pictureBox = async () => {
    const c = await canvasBox();
    const scale = Math.min(c.width / 1024, c.height / 768);
    const width = 1024 * scale, height = 768 * scale;
    return { x: c.x + (c.width - width) / 2, y: c.y + (c.height - height) / 2, width, height };
  };
  // A point of the game's 1024 x 768 window, from its top left, in page pixels.
  const at = async (x, y) => {
    const box = await pictureBox();
    return { x: box.x + (x / 1024) * box.width, y: box.y + (y / 768) * box.height };
  };
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));

  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  await page.goto(`${server.url}/?verbose`);
  await page.waitForFunction(() => window.fwFirstFrameAt !== undefined, { timeout: 60000 });
  result.fits = [{ viewport: [1280, 720], canvas: await canvasBox() }];
  result.audioBeforeTouch = await audioState();
  step('the loading screen is shown');

  // The title comes after the loading screen's 10 s; it asks the host for its games 1 s later.
  await waitForLine('host: moreGames', 0, 60000);
  await sleep(500);
  step('the title screen is shown');

  // Resized to a portrait window: the canvas keeps its shape, the bars go above and below.
  await page.setViewport({ width: 800, height: 1000, hasTouch: true });
  await sleep(300);
  result.fits.push({ viewport: [800, 1000], canvas: await canvasBox() });
  await page.screenshot({ path: path.join(out, 'portrait.png') });
  // The play button, clicked with the mouse: the first touch also starts the sound.
  const levels = lines.length;
  const play = await at(500, 468);
  await until('the play button', () => page.mouse.click(play.x, play.y), 'host: AppLovin_FullAd', levels);
  result.audioAfterTouch = await audioState();
  step('the level selection screen is shown');
  await sleep(1500);

  // Resized again, wide; the washing picture tapped with a finger.
  await page.setViewport({ width: 1400, height: 700, hasTouch: true });
  await sleep(300);
  result.fits.push({ viewport: [1400, 700], canvas: await canvasBox() });
  const washing = await at(281, 202);
  // The level screen prints "4.1" each frame while it runs: quiet once the cross-fade is over.
  const levelLines = () => lines.filter((l) => l === '4.1').length;
  // Gone once it stops; a tap dropped while the screen held its input is tapped again.
  const levelGone = async (ms) => {
    for (const end = Date.now() + ms; Date.now() < end; ) {
      const seen = levelLines();
      await sleep(1000);
      if (levelLines() === seen) return true;
    }
    return false;
  };
  for (let i = 0; ; ++i) {
    if (i === 5) throw new Error('the washing picture never opened the washing screen');
    await page.touchscreen.tap(washing.x, washing.y);
    if (await levelGone(10000)) break;
  }
  await sleep(1000);
  step('the washing screen is shown');
  await page.screenshot({ path: path.join(out, 'before-sort.png'), clip: await pictureBox() });

  // The first cloth dragged with a finger from the pile into the blue basket.
  const released = lines.length;
  const from = await at(92, 612), mid = await at(256.5, 591), to = await at(421, 570);
  await page.touchscreen.touchStart(from.x, from.y);
  await sleep(50);
  await page.touchscreen.touchMove(mid.x, mid.y);
  await sleep(50);
  await page.touchscreen.touchMove(to.x, to.y);
  await sleep(50);
  await page.touchscreen.touchEnd();
  await waitForLine('image_cloths_inmachine[', released, 30000);
  await sleep(800);
  await page.screenshot({ path: path.join(out, 'after-sort.png'), clip: await pictureBox() });
  await page.screenshot({ path: path.join(out, 'wide.png') });
  result.releases = lines.slice(released).filter((l) => l.startsWith('image_cloths_inmachine['));
  step('a cloth was dragged into the blue basket');

  // Escape leaves the activity, Backspace the level screen, and on the title it asks the
  // host's exit dialog, which the page asks as a question.
  const back = lines.length;
  const key = (name) => () => page.keyboard.press(name);
  const first = await until('Escape', key('Escape'), 'You pressed back button', back);
  await sleep(2500);
  await until('Backspace', key('Backspace'), 'You pressed back button', first + 1);
  await sleep(2500);
  let asked = await until('Backspace', key('Backspace'), 'host: extiDialog', back);
  await sleep(500);
  result.dialog = await page.$eval('#fw-leave p', (p) => p.textContent).catch(() => null);
  // Enter, then Space, answer "Keep playing": the question goes, the game plays on and asks
  // again at the next back key.
  const question = () => page.$('#fw-leave').then((q) => q !== null);
  // The page's goodbye stands in its loading cover, which is hidden while the game plays.
  const left = () => page.$eval('#loading', (l) => (l.hidden ? '' : l.querySelector('#status').textContent));
  result.stayed = [];
  for (const answer of ['Enter', 'Space']) {
    await page.keyboard.press(answer);
    await sleep(1000);
    const shown = await question();
    const gone = await left();
    const frames = lines.length;
    asked = await until('Backspace', key('Backspace'), 'host: extiDialog', asked + 1);
    result.stayed.push({ answer, questionShown: shown, left: gone, askedAgain: asked > frames - 1 });
    await sleep(500);
  }
  step('Enter and Space kept the game running');
  await page.click('#fw-leave button:last-of-type');
  await sleep(1000);
  result.leftPage = await left();
  step('the exit dialog was asked and the game left by a click on Leave');
} catch (e) {
  result.error = e.message;
} finally {
  await finish('real_input.log');
}
