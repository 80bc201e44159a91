// The browser version keeps the game's time on the wall clock, whatever the animation frames:
// the title screen asks the host for its other games 11 s after the first frame (the loading
// screen's 10 s and the fade's 1 s), with the frame rate unlimited and with the CPU slowed down.
// And a page hidden behind another tab is a game in the background: its sound falls silent
// and its frames stop, and shown again it plays on from where it was.
//
//   node real_time.mjs SITE OUT
//
// Writes OUT/result.json (what was measured) and OUT/<run>.log (the game's console lines of
// each run); run_real_time.py checks them.
import fs from 'node:fs';
import path from 'node:path';
import { browser, serve } from './browser.mjs';

const [site, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const server = await serve({ '/': site });
const result = {};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// In the page before the game starts: the time the title asks for the other games, the
// animation frames the browser gives, when the page was hidden and shown, and the loudest
// sample of the page's sound output lately (every node that plays into the speakers is also
// heard by an analyser).
function watch() {
  const print = console.log.bind(console);
  console.log = (...words) => {
    if (window.fwMoreGamesAt === undefined && String(words[0]).startsWith('host: moreGames')) {
      window.fwMoreGamesAt = performance.now();
    }
    print(...words);
  };
  let frames = 0;
  const count = () => {
    frames += 1;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
  window.fwAnimationFrames = () => frames;
  window.fwVisibility = [];
  document.addEventListener('visibilitychange', () => window.fwVisibility.push([document.visibilityState, performance.now()]));
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const made = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode) {
      if (!window.fwAnalyser) {
        window.fwAnalyser = target.context.createAnalyser();
        window.fwAnalyser.fftSize = 2048;
      }
      connect.call(this, window.fwAnalyser);
    }
    return made;
  };
  window.fwPeak = () => {
    if (!window.fwAnalyser) return -1;
    const samples = new Float32Array(window.fwAnalyser.fftSize);
    window.fwAnalyser.getFloatTimeDomainData(samples);
    return samples.reduce((peak, v) => Math.max(peak, Math.abs(v)), 0);
  };
}

async function open(name, options, before = async () => {}) {
  const chromium = await browser(path.join(out, `profile-${name}`), options);
  const page = await chromium.newPage();
  const lines = [];
  page.on('console', (m) => m.type() === 'log' && lines.push(m.text()));
  await page.evaluateOnNewDocument(watch);
  await page.setViewport({ width: 1024, height: 768 });
  await before(page);
  // With ?verbose the game prints its debug lines to the console, where the checks read them.
  await page.goto(`${server.url}/?verbose`);
  await page.waitForFunction(() => window.fwFirstFrameAt !== undefined, { timeout: 120000 });
  return { chromium, page, lines };
}

// From the first frame to the title's call for the other games, in ms of the page's clock, and
// the animation frames a second meanwhile.
async function titleTime(page) {
  const framesAtStart = await page.evaluate(() => window.fwAnimationFrames());
  const started = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => window.fwMoreGamesAt !== undefined, { timeout: 120000, polling: 50 });
  return page.evaluate((f0, t0) => ({
    ms: window.fwMoreGamesAt - window.fwFirstFrameAt,
    framesPerSecond: ((window.fwAnimationFrames() - f0) * 1000) / (performance.now() - t0),
  }), framesAtStart, started);
}

// The loudest sample heard in `ms`, looked at every 50 ms.
async function loudest(page, ms) {
  let peak = -1;
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) peak = Math.max(peak, await page.evaluate(() => window.fwPeak()));
  return peak;
}

const runs = {
  // Hundreds of animation frames a second.
  unlimited: async () => {
    const run = await open('unlimited', { extraArgs: ['--disable-gpu-vsync', '--disable-frame-rate-limit'] });
    try {
      result.unlimited = await titleTime(run.page);
    } finally {
      fs.writeFileSync(path.join(out, 'unlimited.log'), run.lines.join('\n') + '\n');
      await run.chromium.close();
    }
  },
  // The page's CPU ten times slower: frames of some 30 ms, most running two steps.
  throttled: async () => {
    const run = await open('throttled', {}, async (page) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 10 });
    });
    try {
      result.throttled = await titleTime(run.page);
    } finally {
      fs.writeFileSync(path.join(out, 'throttled.log'), run.lines.join('\n') + '\n');
      await run.chromium.close();
    }
  },
  // Another tab in front for a while during the loading screen.
  hidden: async () => {
    const run = await open('hidden', { autoplay: true });
    const { page, lines } = run;
    const seen = {};
    try {
      await sleep(2000);
      seen.peakBefore = await loudest(page, 1500);
      const other = await run.chromium.newPage();
      await other.bringToFront();
      await sleep(500);
      const linesAtHiding = lines.length;
      seen.visibilityHidden = await page.evaluate(() => document.visibilityState);
      seen.peakHidden = await loudest(page, 3000);
      seen.linesWhileHidden = lines.slice(linesAtHiding);
      seen.audioHidden = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
      await page.bringToFront();
      await sleep(500);
      seen.visibilityShown = await page.evaluate(() => document.visibilityState);
      seen.peakShown = await loudest(page, 1500);
      const title = await titleTime(page);
      seen.titleMs = title.ms;
      seen.visibility = await page.evaluate(() => window.fwVisibility);
      result.hidden = seen;
    } finally {
      result.hidden = seen;
      fs.writeFileSync(path.join(out, 'hidden.log'), lines.join('\n') + '\n');
      await run.chromium.close();
    }
  },
};

try {
  for (const [name, run] of Object.entries(runs)) {
    try {
      await run();
      console.log(`${name}: ${JSON.stringify(result[name])}`);
    } catch (e) {
      result[`${name}Error`] = e.message;
      console.log(`${name}: ${e.message}`);
    }
  }
} finally {
  fs.writeFileSync(path.join(out, 'result.json'), JSON.stringify(result, null, 1));
  server.close();
}
