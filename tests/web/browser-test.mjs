// The web build in Debian's headless Chromium: loading with progress, the
// title after the cover click, a click into the endless battle, the canvas
// against the native headless run of the same seed and input, the bot clearing
// a stage, the high score across a reload, sound after the cursor meets a menu
// item; prints the transfer size of a first visit, the time to the first title
// frame and the update+draw time per frame.
//
//   node browser-test.mjs --url URL --torivela NATIVE --data PACKDIR [--out DIR]
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const options = { url: '', torivela: '', data: '', out: '' };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'torivela-web-'));
const out = options.out || work;
fs.mkdirSync(out, { recursive: true });

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    const detail = await body();
    ++passed;
    console.log(`ok    ${name}${detail ? ' (' + detail + ')' : ''}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}
function expect(condition, text) { if (!condition) throw new Error(text); }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The native comparison run's environment: no XDG folders of this machine.
const nativeEnv = Object.fromEntries(Object.entries(process.env).filter(([k]) => !k.startsWith('XDG_')));

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  userDataDir: path.join(work, 'profile'),
  defaultViewport: { width: 1000, height: 760 },
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

// A page whose console errors, failed requests and transferred bytes are kept.
async function openPage() {
  const page = await browser.newPage();
  const record = { errors: [], bytes: 0, statuses: [] };
  page.on('console', (m) => { if (m.type() === 'error') record.errors.push(m.text()); });
  page.on('pageerror', (e) => record.errors.push(e.message));
  page.on('requestfailed', (r) => record.errors.push('request failed: ' + r.url()));
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
  cdp.on('Network.loadingFinished', (e) => { record.bytes += e.encodedDataLength; });
  await page.exposeFunction('torivelaTestStatus', (text) => record.statuses.push(text));
  await page.evaluateOnNewDocument(() => {
    addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      new MutationObserver(() => window.torivelaTestStatus(status.textContent))
        .observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
  return { page, record };
}

const state = (page) => page.evaluate(() => window.torivela.state());
async function waitForState(page, test, what, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(200)) {
    const s = await state(page);
    if (test(s)) return s;
  }
  throw new Error(`timed out waiting for ${what}: ${JSON.stringify(await state(page))}`);
}

// Moves the mouse to a point of the 640 x 480 picture, however the canvas is scaled.
async function pictureToPage(page, x, y) {
  const box = await (await page.$('#canvas')).boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 480];
}

async function startGame(page, query) {
  await page.goto(options.url + query, { waitUntil: 'load' });
  await page.waitForSelector('#cover.ready', { timeout: 120000 });
  await page.click('#cover');
  await page.waitForFunction(() => window.torivela.titleTime() !== null, { timeout: 60000 });
}

const figures = {};
const first = await openPage();
const page = first.page;

await check('the page loads with a progress bar, then the title after the cover click', async () => {
  const start = Date.now();
  await startGame(page, '?seed=1&record=1');
  figures.titleMs = await page.evaluate(() => window.torivela.titleTime());
  figures.firstVisitBytes = first.record.bytes;
  const progress = first.record.statuses.filter((t) => /Loading \d+ % \([\d.]+ of [\d.]+ MB\)/.test(t));
  expect(progress.length > 0, 'no progress shown: ' + JSON.stringify(first.record.statuses.slice(0, 5)));
  const s = await state(page);
  expect(s.scene === 2, 'scene ' + s.scene + ', not the title');
  return `${progress.length} progress updates, title after ${((Date.now() - start) / 1000).toFixed(1)} s`;
});

await check('sound plays once the cursor is on a menu item', async () => {
  await sleep(1500); // the title fades in
  const [x, y] = await pictureToPage(page, 320, 330);
  await page.mouse.move(x, y);
  let peak = 0;
  for (let i = 0; i < 30 && peak < 0.01; ++i) {
    await sleep(50);
    peak = Math.max(peak, await page.evaluate(() => window.torivela.audioPeak()));
  }
  expect(peak >= 0.01, 'the output stayed silent (peak ' + peak + ')');
  await page.screenshot({ path: path.join(out, 'title.png') });
  return 'peak ' + peak.toFixed(3);
});

await check('a click on the second menu item starts the endless battle', async () => {
  const [x, y] = await pictureToPage(page, 320, 370);
  await page.mouse.move(x, y);
  await sleep(300);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  const s = await waitForState(page, (s) => s.scene === 4 && s.enemies.length > 0, 'the battle', 30);
  await sleep(2500);
  await page.screenshot({ path: path.join(out, 'battle.png') });
  return `${s.enemies.length} enemies`;
});

await check('the canvas shows what the native headless run of the same input draws', async () => {
  // A still canvas holding the last frame run.
  let drawn = false;
  for (let i = 0; i < 50 && !drawn; ++i) {
    await page.evaluate(() => window.torivela.pause(true));
    drawn = await page.evaluate(() => window.torivela.lastFrameDrawn());
    if (!drawn) { await page.evaluate(() => window.torivela.pause(false)); await sleep(20); }
  }
  expect(drawn, 'no drawn frame to compare');
  const picture = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  fs.writeFileSync(path.join(work, 'canvas.png'), Buffer.from(picture.split(',')[1], 'base64'));
  fs.copyFileSync(path.join(work, 'canvas.png'), path.join(out, 'canvas.png'));
  const input = (await page.evaluate(() => window.torivela.readText('/tmp/input.txt'))).trimEnd().split('\n');
  const s = await state(page);
  await page.evaluate(() => window.torivela.pause(false));
  expect(input.length === s.frame, `${input.length} recorded frames, ${s.frame} run`);
  // The replay's next frame takes an F12 screenshot of that picture.
  const last = input[input.length - 1].split(' ');
  last[7] = '58';
  input.push(last.join(' '));
  const native = path.join(work, 'native');
  fs.mkdirSync(native);
  fs.writeFileSync(path.join(native, 'input.txt'), input.join('\n') + '\n');
  execFileSync(options.torivela, ['--headless', '--mute', '--seed', '1', '--data-dir', path.resolve(options.data),
    '--replay', 'input.txt', '--frames', String(input.length)],
    { cwd: native, stdio: 'ignore', env: { ...nativeEnv, HOME: path.join(native, 'home') } });
  // Not a portable folder: the screenshot goes to the run's own data home.
  const shot = path.join(native, 'home', '.local', 'share', 'torivela', 'screenshots', 'SCREEN00.BMP');
  expect(fs.existsSync(shot), 'the native run took no screenshot');
  const differing = (region) => {
    const args = ['-metric', 'AE', region ? shot + region : shot, region ? path.join(work, 'canvas.png') + region : path.join(work, 'canvas.png'), 'null:'];
    try { execFileSync('compare', args, { stdio: 'pipe' }); return 0; } catch (e) { return Number(String(e.stderr).split(' ')[0]); }
  };
  const hud = differing('[300x72+0+0]'); // portrait, scores and hit points
  const whole = differing('');
  expect(hud === 0, `the HUD differs in ${hud} pixels`);
  expect(whole <= 3000, `the frames differ in ${whole} pixels`);
  return `frame ${s.frame}: HUD identical, ${whole} pixels of the whole frame differ`;
});

figures.frameWorkMs = await page.evaluate(() => {
  const f = window.torivela.frames();
  return f.workMs / f.logic;
});
const refill = await page.evaluate(() => window.torivela.frames());

await check('no console errors on the first visit', async () => {
  expect(first.record.errors.length === 0, first.record.errors.join(' | '));
});
await page.close();

let highScore = 0;
await check('autoplay=1&seed=1&menu-item=1: the bot clears a stage', async () => {
  const { page } = await openPage();
  await startGame(page, '?autoplay=1&seed=1&menu-item=1');
  const s = await waitForState(page, (s) => s.stagesCleared >= 1 && s.highScore > 0, 'a cleared stage', 240);
  highScore = s.highScore;
  await sleep(1500); // the saved files reach IndexedDB
  await page.screenshot({ path: path.join(out, 'autoplay.png') });
  await page.close();
  return `score ${s.score}, high score ${s.highScore}`;
});

await check('the high score survives a reload', async () => {
  expect(highScore > 0, 'no high score to keep');
  const { page } = await openPage();
  await startGame(page, '?seed=2');
  const s = await state(page);
  await page.close();
  expect(s.highScore === highScore, `high score ${s.highScore} after the reload, ${highScore} before`);
  return String(s.highScore);
});

await browser.close();
console.log(`web: first visit transfers ${(figures.firstVisitBytes / 1e6).toFixed(2)} MB`);
console.log(`web: first title frame ${(figures.titleMs / 1000).toFixed(2)} s after navigation (cover clicked as soon as shown)`);
console.log(`web: update+draw ${figures.frameWorkMs.toFixed(3)} ms per frame on average`);
console.log(`web: music refills ${refill.refillMs.toFixed(1)} ms in all, longest ${refill.refillMaxMs.toFixed(2)} ms`);
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures));
if (options.out) fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
