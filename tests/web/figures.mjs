// The browser version's figures in headless Chromium, printed as JSON:
//   firstFrame: ms from the navigation's start to the first frame, for the game's page and for
//               the minimal SDL page built the same way, each loaded `rounds` times in a new tab
//               of a browser with an empty cache;
//   slowLink:   the same on a link of 10 Mbit/s with 40 ms of latency (the server compressing);
//   frames:     each frame's time (ms) of the whole-game script with every frame drawn;
//   replay:     with DRAWS (a recording of bench/game/page_draw_record), the page's floor: each
//               screen's frames (ms) as the plain SDL replay page draws them, once before the
//               whole-game script and once after it, in the same browser as the script.
//
//   node figures.mjs SITE SCRIPTS OUT [rounds] [DRAWS]
import fs from 'node:fs';
import path from 'node:path';
import { browser, readPageFile, serve, tempFolder } from './browser.mjs';

const [site, scripts, out, roundsText, draws] = process.argv.slice(2);
const rounds = Number(roundsText || 7);
fs.mkdirSync(out, { recursive: true });
const mounts = { '/': site, '/scripts/': scripts };
if (draws) mounts['/draws/'] = path.dirname(path.resolve(draws));
const server = await serve(mounts);
const result = { firstFrame: { game: [], minimal: [] }, slowLink: { game: [], minimal: [] } };

async function firstFrame(url, slow = false) {
  const chromium = await browser(tempFolder('fw-figures-'));
  try {
    const page = await chromium.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    if (slow) {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8,
      });
    }
    await page.goto(url);
    await page.waitForFunction(() => window.fwFirstFrameAt !== undefined, { timeout: 60000, polling: 20 });
    return await page.evaluate(() => window.fwFirstFrameAt);
  } finally {
    await chromium.close();
  }
}

try {
  for (let i = 0; i < rounds; ++i) {
    result.firstFrame.game.push(await firstFrame(`${server.url}/`));
    result.firstFrame.minimal.push(await firstFrame(`${server.url}/bench/`));
    result.slowLink.game.push(await firstFrame(`${server.url}/`, true));
    result.slowLink.minimal.push(await firstFrame(`${server.url}/bench/`, true));
  }
  const chromium = await browser(tempFolder('fw-figures-'), { autoplay: true });
  try {
    // The plain SDL replay of the recorded screens, in a tab of its own; its frames by screen.
    const replay = async () => {
      const tab = await chromium.newPage();
      await tab.setViewport({ width: 1024, height: 768 });
      await tab.goto(`${server.url}/bench/replay.html?draws=/draws/${path.basename(draws)}`);
      await tab.waitForFunction(() => window.fwReplayDone || window.fwReplayFailed, { timeout: 600000, polling: 500 });
      const times = await tab.evaluate(() => window.fwReplay);
      await tab.close();
      if (!times) throw new Error('the replay page has no recording to draw');
      return times;
    };
    if (draws) result.replay = [await replay()];
    const page = await chromium.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.goto(`${server.url}/?headless&script=/scripts/full_play.script&draw-every-frame&frame-times=/shots/frames.txt`);
    await page.waitForFunction(() => window.fwRunEnded !== undefined, { timeout: 900000, polling: 500 });
    result.frames = (await readPageFile(page, '/shots/frames.txt')).toString().trim().split('\n').map(Number);
    await page.close();
    if (draws) result.replay.push(await replay());
  } finally {
    await chromium.close();
  }
} finally {
  server.close();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(result));
