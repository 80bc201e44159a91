// The page's own words in the reader's language, in headless Chromium: for each case the
// browser's languages (navigator.languages and the Accept-Language header) are set, and the
// page's buttons, its loading line, its storage note and, where asked, the exit question with
// its two answers and the goodbye after leaving must read as the case expects. English stays
// the default. Screenshots OUT/<case>.png and OUT/<case>-question.png.
//
//   node languages.mjs SITE OUT
import fs from 'node:fs';
import path from 'node:path';
import { browser, serve } from './browser.mjs';

const [site, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failed = 0;
function check(ok, what, detail = '') {
  if (!ok) ++failed;
  console.log(`${ok ? 'ok    ' : 'FAILED'} ${what}${ok || !detail ? '' : ': ' + detail}`);
}

const ENGLISH = {
  lang: 'en', fullscreen: 'Full screen', photo: 'Download the photo', album: 'Album', retry: 'Try again', more: 'More',
  note: 'This browser keeps no storage for the page: progress will not be kept.',
  question: 'Do you want to leave the game?', answers: ['Keep playing', 'Leave'], bye: 'Bye! Reload the page to play again.',
};
const GERMAN = {
  lang: 'de', fullscreen: 'Vollbild', photo: 'Foto herunterladen', album: 'Album', retry: 'Noch einmal versuchen', more: 'Mehr',
  note: 'Dieser Browser speichert nichts für die Seite: Der Fortschritt wird nicht behalten.',
  question: 'Möchtest du das Spiel beenden?', answers: ['Weiterspielen', 'Beenden'], bye: 'Tschüss! Lade die Seite neu, um wieder zu spielen.',
};
const CASES = [
  { name: 'english', languages: ['en-US', 'en'], expect: ENGLISH, leave: true },
  { name: 'german', languages: ['de-DE', 'de', 'en'], expect: GERMAN, leave: true },
  // English first: English, though German follows.
  { name: 'english-first', languages: ['en-GB', 'de'], expect: ENGLISH },
  // A language the game lacks is passed over; a region the game lacks reads the language itself.
  { name: 'portuguese-of-brazil', languages: ['sv-SE', 'pt-BR'], expect: { lang: 'pt', fullscreen: 'Ecrã inteiro', photo: 'Descarregar a foto' } },
  { name: 'chinese', languages: ['zh-CN'], expect: { lang: 'zh-CN', fullscreen: '全屏', album: '相册' } },
];

const server = await serve({ '/': site });
try {
  for (const c of CASES) {
    const profile = path.join(out, `profile-${c.name}`);
    fs.rmSync(profile, { recursive: true, force: true });
    const chromium = await browser(profile, { autoplay: true, extraArgs: [`--lang=${c.languages[0]}`] });
    try {
      const page = await chromium.newPage();
      await page.setViewport({ width: 1400, height: 768 });
      await page.setExtraHTTPHeaders({ 'Accept-Language': c.languages.join(',') });
      await page.evaluateOnNewDocument((languages) => {
        Object.defineProperty(navigator, 'languages', { get: () => languages });
        Object.defineProperty(navigator, 'language', { get: () => languages[0] });
      }, c.languages);
      await page.goto(`${server.url}/?no-offline`);
      await page.waitForFunction(() => window.fwFirstFrameAt !== undefined, { timeout: 120000, polling: 200 });
      const shown = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        fullscreen: document.getElementById('fullscreen').textContent,
        photo: document.getElementById('photo').textContent,
        album: document.getElementById('album-open').textContent,
        retry: document.getElementById('retry').textContent,
        more: document.getElementById('more').getAttribute('aria-label'),
        note: document.getElementById('note').textContent,
      }));
      const wrong = Object.keys(shown).filter((k) => k in c.expect && shown[k] !== c.expect[k]);
      check(wrong.length === 0, `${c.name}: the page's buttons and notes`, JSON.stringify(shown));
      await page.screenshot({ path: path.join(out, `${c.name}.png`) });
      if (!c.leave) continue;
      // The back key on the title asks the exit question; the game shows its title a few
      // seconds after the loading screen, so the key is pressed until the question comes.
      let asked = false;
      for (let i = 0; i < 60 && !asked; ++i) {
        await page.keyboard.press('Backspace');
        await sleep(1000);
        asked = (await page.$('#fw-leave')) !== null;
      }
      const question = asked ? await page.$eval('#fw-leave', (box) => ({
        question: box.querySelector('p').textContent,
        answers: Array.from(box.querySelectorAll('button')).map((b) => b.textContent),
      })) : null;
      check(question && question.question === c.expect.question && JSON.stringify(question.answers) === JSON.stringify(c.expect.answers),
            `${c.name}: the exit question and its answers`, JSON.stringify(question));
      await page.screenshot({ path: path.join(out, `${c.name}-question.png`) });
      if (!asked) continue;
      await page.click('#fw-leave button:last-of-type');
      await sleep(1000);
      const bye = await page.$eval('#status', (s) => (s.offsetParent === null ? '' : s.textContent));
      check(bye === c.expect.bye, `${c.name}: the goodbye after leaving`, bye);
    } finally {
      await chromium.close();
    }
  }
} finally {
  server.close();
}
process.exit(failed ? 1 : 0);
