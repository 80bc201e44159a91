// The whole washing in the browser version with keys only, in real time: puppeteer's keyboard
// (Tab, the arrows, Space, Enter) opens it from the title and the level selection screen, sorts
// the clothes, loads the machine, pours, closes the door and starts the wash.
//
//   node keys_play.mjs SITE OUT
//
// Writes OUT/keys_play.log (the game's console lines) and OUT/result.json; run_keys_play.py
// checks them.
import { startRun } from './browser.mjs';

const [site, out] = process.argv.slice(2);
const { server, chromium, lines, result, step, sleep, waitForLine, finish } = await startRun(site, out);
const RELEASE = 'image_cloths_inmachine[';

try {
  const page = await chromium.newPage();
  page.on('console', (m) => m.type() === 'log' && lines.push(m.text()));
  const releases = () => lines.filter((l) => l.startsWith(RELEASE)).length;
  const press = async (...keys) => {
    for (const k of keys) {
      await page.keyboard.press(k);
      await sleep(120);
    }
  };
  // Space until the count-th release is logged: a key that lands while the game holds its
  // input frozen is dropped, as a touch is, and pressed again.
  const chooseUntilReleased = async (count) => {
    for (let i = 0; i < 20 && releases() < count; ++i) {
      await press('Space');
      await sleep(350);
    }
    if (releases() < count) throw new Error(`release ${count} never came`);
  };

  await page.setViewport({ width: 1024, height: 768, hasTouch: true });
  // With ?verbose the game prints its debug lines to the console, where the checks read them.
  await page.goto(`${server.url}/?verbose`);
  await waitForLine('host: moreGames', 0, 90000);
  await sleep(500);
  // The ring starts on the title's play button, and on the washing picture of the level
  // selection screen: Space chooses them.
  for (let i = 0, from = lines.length; ; ++i) {
    if (i === 10) throw new Error('the play button never opened the level selection screen');
    await press('Space');
    if ((await waitForLine('4.1', from, 4000).catch(() => -1)) >= 0) break;
  }
  await sleep(1500);
  const levelLines = () => lines.filter((l) => l === '4.1').length;
  for (let i = 0; ; ++i) {
    if (i === 5) throw new Error('the washing picture never opened the washing screen');
    await press('Tab', 'ArrowRight', 'ArrowLeft', 'Enter');
    let gone = false;
    for (const end = Date.now() + 10000; Date.now() < end && !gone; ) {
      const seen = levelLines();
      await sleep(1000);
      gone = levelLines() === seen;
    }
    if (gone) break;
  }
  await sleep(1000);
  step('the washing screen is shown');

  let done = 0;
  await press('Tab'); // the ring shows on what the hand pointer shows
  for (let k = 0; k < 10; ++k) {
    await press('ArrowRight', 'ArrowLeft', 'Tab', 'ArrowUp', 'Space');
    await sleep(300);
    await chooseUntilReleased(++done);
  }
  step('sorted');
  await sleep(1500);
  for (let k = 1; k <= 5; ++k) {
    await press('Space');
    await sleep(300);
    await chooseUntilReleased(++done);
    await waitForLine(`cloth_goes_machine=${k}`, 0, 10000);
    await sleep(1600);
  }
  step('loaded');
  for (const thing of ['powder', 'liquid']) {
    await press('Space');
    await sleep(300);
    await chooseUntilReleased(++done);
    await sleep(2200);
    step(`poured the ${thing}`);
  }
  const started = lines.length;
  await press('Space'); // the door
  await sleep(500);
  await press('Enter'); // the start button
  await waitForLine('host: AppLovin_FullAd', started, 15000);
  step('washed');
} catch (e) {
  result.error = e.message;
} finally {
  await finish('keys_play.log');
}
