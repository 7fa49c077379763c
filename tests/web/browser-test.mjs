// The web build in Debian's headless Chromium: loading with progress, the
// title after the cover click, a click into the endless battle, the canvas
// against the native headless run of the same seed and input, the bot clearing
// a stage, the high score across a reload, sound after the cursor meets a menu
// item; touch play on a phone-sized page; a hidden page holding the game and
// the sound coming back; Escape and "Play again"; export and import of the
// saves; offline play, the manifest and an update from the service worker;
// Japanese on demand. Prints the transfer size of a first visit in each
// language, the time to the first title frame and the update+draw time per frame.
//
//   node browser-test.mjs --url URL --torivela NATIVE --data PACKDIR --root REPO [--out DIR]
import puppeteer from 'puppeteer-core';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const options = { url: '', torivela: '', data: '', root: '', out: '' };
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

async function startGame(page, query, base = options.url) {
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForSelector('#cover.ready', { timeout: 120000 });
  await page.click('#cover');
  await page.waitForFunction(() => window.torivela.titleTime() !== null, { timeout: 60000 });
}

// Body bytes the server at `url` has served so far (service worker fetches included).
async function servedBytes(url) {
  return Number(await (await fetch(new URL('.bytes-served', url))).text());
}

const figures = {};
const first = await openPage();
const page = first.page;

await check('the page loads with a progress bar, then the title after the cover click', async () => {
  const start = Date.now();
  const before = await servedBytes(options.url);
  await startGame(page, '?seed=1&record=1&lang=en');
  figures.titleMs = await page.evaluate(() => window.torivela.titleTime());
  figures.firstVisitBytes = (await servedBytes(options.url)) - before;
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
  // The update+draw time of exactly the frames the input holds (bench/compare
  // replays it natively for the same figure).
  const timing = await page.evaluate(() => window.torivela.frames());
  figures.frameWorkMs = timing.workMs / timing.logic;
  figures.framePresentMs = timing.presentMs / Math.max(timing.drawn, 1);
  // Putting frames on the canvas is timed apart from update+draw, not lost.
  expect(timing.presentMs > 0 && timing.workMs > 0, `frame timing ${JSON.stringify(timing)}`);
  figures.frameWorkFrames = timing.logic;
  fs.writeFileSync(path.join(out, 'frame-input.txt'), input.join('\n') + '\n');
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

if (figures.frameWorkMs === undefined) {
  figures.frameWorkMs = await page.evaluate(() => {
    const f = window.torivela.frames();
    return f.workMs / f.logic;
  });
}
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

// A page in a fresh profile (its own storage and service worker), sized and
// touch-enabled as asked.
async function freshPage(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return { context, page, errors };
}
const phoneLandscape = { width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2 };
const phonePortrait = { width: 390, height: 844, isMobile: true, hasTouch: true, isLandscape: false, deviceScaleFactor: 2 };
const distance = (ax, ay, bx, by) => Math.hypot(ax - bx, ay - by);

await check('touch on a phone held sideways: taps start the game, a held finger walks, a tap throws, tap-and-hold runs', async () => {
  const { context, page } = await freshPage(phoneLandscape);
  await page.goto(options.url + '?seed=5&lang=en', { waitUntil: 'load' });
  await page.waitForSelector('#cover.ready', { timeout: 120000 });
  const box = await (await page.$('#cover')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => window.torivela.titleTime() !== null, { timeout: 60000 });
  await sleep(1500);
  await page.touchscreen.tap(...(await pictureToPage(page, 320, 370)));
  await waitForState(page, (s) => s.scene === 4 && s.player && s.enemies.length > 0, 'the battle', 30);
  await sleep(4000); // the stage announcement; the player stands still until it ends
  await page.screenshot({ path: path.join(out, 'phone-landscape-battle.png') });

  // Opponents may knock the player about, when it takes no orders: each
  // gesture is tried again, a few times, until the player was free to follow it.
  const attempt = async (what, body) => {
    let last;
    for (let i = 0; i < 4; ++i) {
      last = await body();
      if (last.ok) return last;
      await sleep(1000);
    }
    throw new Error(what + ': ' + last.why);
  };
  const idle = () => waitForState(page, (s) => s.player.state === 0 && s.enemies.some((e) => e.state !== 7), 'the player idle', 20);

  // A held finger: the left button at the finger, a walk toward it.
  const walk = await attempt('held finger', async () => {
    const s = await idle();
    const from = [s.player.x / 256, s.player.y / 256];
    const goal = [from[0] < 320 ? from[0] + 160 : from[0] - 160, from[1] < 240 ? from[1] + 100 : from[1] - 100];
    await page.touchscreen.touchStart(...(await pictureToPage(page, goal[0], goal[1])));
    await sleep(900);
    const t = await state(page);
    await page.touchscreen.touchEnd();
    const walked = distance(from[0], from[1], goal[0], goal[1]) - distance(t.player.x / 256, t.player.y / 256, goal[0], goal[1]);
    return { ok: t.playerControl.targetSpeed === 512 && walked > 20, walked,
             why: `target speed ${t.playerControl.targetSpeed}, ${walked.toFixed(1)} px nearer` };
  });

  // A tap on an opponent: a bomb thrown at the tapped point.
  const bomb = await attempt('tap on an opponent', async () => {
    const s = await idle();
    const enemy = s.enemies.filter((e) => e.state !== 7)
      .map((e) => [Math.min(630, Math.max(10, Math.round(e.x / 256))), Math.min(470, Math.max(10, Math.round(e.y / 256)))])[0];
    await page.touchscreen.tap(...(await pictureToPage(page, enemy[0], enemy[1])));
    for (let i = 0; i < 40; ++i) {
      const t = await state(page);
      if (t.player.state === 4) {
        const aim = [t.playerControl.targetX / 256, t.playerControl.targetY / 256];
        return { ok: distance(aim[0], aim[1], enemy[0], enemy[1]) <= 3, aim, why: `thrown at ${aim}, the opponent at ${enemy}` };
      }
      await sleep(25);
    }
    return { ok: false, why: 'no bomb thrown' };
  });

  // Tap, then hold at once: the middle button, a run.
  const run = await attempt('tap and hold', async () => {
    const s = await idle();
    const at = await pictureToPage(page, s.player.x / 256 < 320 ? 560 : 80, s.player.y / 256 < 240 ? 400 : 80);
    await page.touchscreen.tap(...at);
    await sleep(80);
    await page.touchscreen.touchStart(...at);
    await sleep(500);
    const t = await state(page);
    await page.touchscreen.touchEnd();
    return { ok: t.playerControl.targetSpeed === 1024, why: 'target speed ' + t.playerControl.targetSpeed };
  });

  const page2 = await page.evaluate(() => ({ scroll: scrollX + scrollY, touchAction: getComputedStyle(document.getElementById('stage')).touchAction }));
  expect(page2.scroll === 0 && page2.touchAction === 'none', 'the page moved or lets the browser take touches: ' + JSON.stringify(page2));
  await context.close();
  return `walked ${walk.walked.toFixed(0)} px nearer, bomb at (${bomb.aim.map((v) => v.toFixed(0))}), ran`;
});

await check('a phone held upright: the picture on top, the buttons and the hint to turn below', async () => {
  const { context, page } = await freshPage(phonePortrait);
  await startGame(page, '?seed=6&lang=en');
  await sleep(1500);
  const layout = await page.evaluate(() => {
    const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { canvas: r('canvas'), header: r('fullscreen'), turn: r('turn'), width: innerWidth };
  });
  await page.screenshot({ path: path.join(out, 'phone-portrait-title.png') });
  await context.close();
  expect(layout.canvas.width >= layout.width - 2 && layout.canvas.top < 40, 'the picture is not across the top: ' + JSON.stringify(layout.canvas));
  expect(layout.header.top >= layout.canvas.bottom && layout.turn.height > 0, 'buttons or hint not below the picture');
  return `picture ${layout.canvas.width.toFixed(0)} x ${layout.canvas.height.toFixed(0)}`;
});

// Hides the page: a tab in front of it where the browser reports that, else
// the page's visibility as a browser reports it for a locked screen.
async function setHidden(page, other, hidden) {
  if (hidden) await other.bringToFront();
  else await page.bringToFront();
  await sleep(300);
  if (await page.evaluate(() => document.hidden) === hidden) return 'a tab in front';
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  return 'the page made hidden';
}

await check('a hidden page holds the game and its clock; sound comes back when it returns', async () => {
  const { page } = await openPage();
  await startGame(page, '?seed=7&lang=en');
  await sleep(1500);
  const other = await browser.newPage();
  const how = await setHidden(page, other, true);
  await sleep(300);
  const held = await page.evaluate(() => [window.torivela.frames().logic, window.torivela.hiddenPause(), window.torivela.audioState()]);
  await sleep(2000);
  const still = await page.evaluate(() => window.torivela.frames().logic);
  const showing = Date.now();
  await setHidden(page, other, false);
  await other.close();
  await sleep(1000);
  const back = await page.evaluate(() => [window.torivela.frames().logic, window.torivela.hiddenPause(), window.torivela.audioState()]);
  const shownMs = Date.now() - showing;
  expect(held[1] && still === held[0], `hidden: frames ${held[0]} then ${still}, held ${held[1]}`);
  expect(held[2] !== 'running', 'the sound played on while hidden');
  expect(!back[1] && back[0] > still, 'the game did not go on after the return');
  // The time shown again runs its frames (16 ms each), not the time away (2 s more).
  expect(back[0] - still <= shownMs / 16 + 20, `${back[0] - still} frames in ${shownMs} ms back: the clock jumped`);
  expect(back[2] === 'running', 'sound after the return: ' + back[2]);
  await page.mouse.move(...(await pictureToPage(page, 320, 250)));
  await sleep(200);
  await page.mouse.move(...(await pictureToPage(page, 320, 330)));
  let peak = 0;
  for (let i = 0; i < 30 && peak < 0.01; ++i) {
    await sleep(50);
    peak = Math.max(peak, await page.evaluate(() => window.torivela.audioPeak()));
  }
  expect(peak >= 0.01, 'silent after the return (peak ' + peak + ')');

  // Escape ends the game on the cover; "Play again" starts it in the same page.
  await page.evaluate(() => { window.torivelaSamePage = true; });
  await page.keyboard.press('Escape');
  await page.waitForSelector('#cover.ended #again', { visible: true, timeout: 10000 });
  await page.screenshot({ path: path.join(out, 'ended.png') });
  await page.click('#again');
  await waitForState(page, (s) => s.scene === 2 && s.frame > 0, 'the title again', 30);
  expect(await page.evaluate(() => window.torivelaSamePage === true), 'the page was reloaded');
  await page.close();
  return `${how}; ${back[0] - still} frames in ${shownMs} ms back, peak ${peak.toFixed(3)}; played again`;
});

await check('export then import into a fresh profile restores the high score; the export imports into the desktop game and its export and Score.dat into the page', async () => {
  expect(highScore > 0, 'no high score to carry');
  const { page } = await openPage();
  await startGame(page, '?seed=2&lang=en');
  await page.click('#mute'); // a setting to carry
  const exported = await page.evaluate(() => window.torivela.exportSaves());
  await page.click('#mute');
  await page.close();
  const saves = JSON.parse(exported);
  const score = Buffer.from(saves.files['Score.dat'], 'base64');
  expect(score.length === 4 && score.readInt32LE(0) === highScore, 'the exported Score.dat is not the high score');
  expect(JSON.parse(Buffer.from(saves.files['web-settings.json'] || '', 'base64').toString() || '{}').mute === true,
    'the settings were not exported');

  // The page's file imports into the desktop game, which then starts with that high score.
  const home = path.join(work, 'saves-home');
  const pageFile = path.join(work, 'page-saves.json');
  fs.writeFileSync(pageFile, exported);
  const nativeRun = (args) => execFileSync(options.torivela, args,
    { cwd: work, encoding: 'utf8', env: { ...nativeEnv, HOME: home } });
  nativeRun(['--import-saves', pageFile]);
  nativeRun(['--headless', '--mute', '--no-record', '--frames', '1', '--data-dir', path.resolve(options.data),
    '--dump-state', path.join(work, 'saves-state.json')]);
  const nativeHigh = JSON.parse(fs.readFileSync(path.join(work, 'saves-state.json'), 'utf8')).highScore;
  expect(nativeHigh === highScore, `the desktop game imported high score ${nativeHigh}, not ${highScore}`);

  const fresh = await freshPage();
  await startGame(fresh.page, '?seed=2&lang=en');
  expect((await state(fresh.page)).highScore === 0, 'a fresh profile with a high score');
  const file = path.join(work, 'torivela-saves.json');
  fs.writeFileSync(file, exported);
  await (await fresh.page.$('#saves-file')).uploadFile(file);
  await fresh.page.waitForFunction(() => /imported/.test(document.getElementById('message').textContent), { timeout: 10000 });
  expect((await state(fresh.page)).highScore === highScore, 'the import did not restore the high score');
  expect(await fresh.page.evaluate(() => document.getElementById('mute').textContent) === 'Unmute', 'the import did not restore the settings');
  await sleep(1000);
  await startGame(fresh.page, '?seed=2&lang=en');
  expect((await state(fresh.page)).highScore === highScore, 'the imported high score did not survive a reload');

  // The desktop game's file: four little-endian bytes.
  const native = path.join(work, 'Score.dat');
  fs.writeFileSync(native, Buffer.from([0x39, 0x30, 0x00, 0x00]));
  await (await fresh.page.$('#saves-file')).uploadFile(native);
  await waitForState(fresh.page, (s) => s.highScore === 12345, 'the desktop high score', 10);
  // The desktop game's export (a higher score) imports into the page.
  const nativeFile = path.join(work, 'native-saves.json');
  fs.writeFileSync(path.join(home, '.local', 'share', 'torivela', 'Score.dat'), Buffer.from([0xa0, 0x5b, 0x00, 0x00]));
  nativeRun(['--export-saves', nativeFile]);
  await (await fresh.page.$('#saves-file')).uploadFile(nativeFile);
  await waitForState(fresh.page, (s) => s.highScore === 23456, 'the desktop export\'s high score', 10);
  // Anything else is refused with a message and changes nothing.
  const refused = await fresh.page.evaluate(async () => {
    try { await window.torivela.importSaves(new TextEncoder().encode('{"format": "other"}')); return null; } catch (e) { return e.message; }
  });
  expect(refused && (await state(fresh.page)).highScore === 23456, 'a foreign file was taken');
  await fresh.context.close();
  return `high score ${highScore} carried to the page and the desktop game; 12345 from Score.dat; 23456 from the desktop's export; refused: ${refused}`;
});

// A copy of the site on a server of its own, to take offline and to update.
async function startServer(dir, port) {
  const server = spawn('python3', [path.join(options.root, 'scripts', 'serve-web.py'), dir, String(port)], { stdio: 'ignore' });
  for (let i = 0; i < 100; ++i) {
    try { await fetch(`http://127.0.0.1:${port}/.bytes-served`); return server; } catch (e) { await sleep(100); }
  }
  throw new Error('the copy of the site is not served');
}
const stopServer = (server) => new Promise((resolve) => { server.once('exit', resolve); server.kill(); });

await check('offline: a visited page reloads to the title with no server; the manifest is valid; an update is offered and runs', async () => {
  const site = path.join(work, 'site');
  fs.cpSync(options.data, site, { recursive: true });
  const port = 20000 + Math.floor(Math.random() * 20000);
  const url = `http://127.0.0.1:${port}/`;
  let server = await startServer(site, port);
  const { context, page } = await freshPage({ width: 1000, height: 760 });
  try {
    await startGame(page, '?seed=8&lang=en', url);
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send('Page.getAppManifest');
    expect(manifest.errors.length === 0, 'manifest errors: ' + JSON.stringify(manifest.errors));
    const m = JSON.parse(manifest.data);
    expect(m.name && m.short_name && m.start_url && m.display && m.orientation === 'landscape' && m.theme_color && m.background_color,
      'manifest fields missing');
    const icons = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const bitmap = await createImageBitmap(await (await fetch(icon.src)).blob());
      return `${bitmap.width}x${bitmap.height}` === icon.sizes;
    })), m.icons);
    expect(icons.length >= 2 && icons.every(Boolean), 'icons missing or not of their sizes');
    await page.waitForFunction(async () => {
      const names = [];
      for (const key of await caches.keys()) for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname);
      return ['Data.tpf', 'Script.tpf', 'Bgm.tpf', 'torivela.wasm', 'index.html'].every((n) => names.some((p) => p.endsWith('/' + n)));
    }, { timeout: 30000, polling: 500 });

    await stopServer(server);
    await startGame(page, '?seed=8&lang=en', url);
    expect((await state(page)).scene === 2, 'offline: not the title');
    const cachesOf = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('torivela-')));
    const before = await cachesOf();

    // A changed build under the same address.
    fs.appendFileSync(path.join(site, 'page.js'), '\nwindow.torivelaTestBuild = 2;\n');
    execFileSync(path.join(options.root, 'scripts', 'web'), ['--stamp', site]);
    server = await startServer(site, port);
    await page.goto(url + '?seed=8&lang=en', { waitUntil: 'load' });
    await page.waitForSelector('#update.shown', { timeout: 60000 }).catch(async (e) => {
      const workers = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const at = (w) => w && w.state;
        return JSON.stringify({ controlled: !!navigator.serviceWorker.controller, installing: at(r && r.installing),
          waiting: at(r && r.waiting), active: at(r && r.active), caches: await caches.keys(), check: window.torivela.updateCheck() });
      });
      throw new Error(`${e.message}; service workers: ${workers}; caches before: ${before}`);
    });
    expect(await page.evaluate(() => window.torivelaTestBuild === undefined), 'the new build ran before the reload');
    await page.screenshot({ path: path.join(out, 'update.png') });
    await Promise.all([page.waitForNavigation({ timeout: 60000 }), page.click('#reload')]);
    await page.waitForSelector('#cover.ready', { timeout: 120000 });
    expect(await page.evaluate(() => window.torivelaTestBuild === 2), 'the reload did not run the new build');
    await page.click('#cover');
    await page.waitForFunction(() => window.torivela.titleTime() !== null, { timeout: 60000 });
    // The new build keeps a cache of its own; the older one is gone.
    const after = await cachesOf();
    expect(before.length === 1 && after.length === 1 && after[0] !== before[0],
      `caches before the update ${before}, after it ${after}`);
    return 'offline title, update offered and run';
  } finally {
    await context.close();
    await stopServer(server).catch(() => {});
  }
});

await check('Japanese: ?lang=ja fetches the overlays and shows the title in Japanese, a reload stays Japanese', async () => {
  const shot = async (page) => {
    await sleep(2500);
    await page.evaluate(() => window.torivela.pause(true));
    const data = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    await page.evaluate(() => window.torivela.pause(false));
    return Buffer.from(data.split(',')[1], 'base64');
  };
  const en = await freshPage({ width: 1000, height: 760 });
  let before = await servedBytes(options.url);
  await startGame(en.page, '?seed=9');
  figures.firstVisitBytesEn = (await servedBytes(options.url)) - before;
  fs.writeFileSync(path.join(work, 'title-en.png'), await shot(en.page));
  await en.context.close();

  const ja = await freshPage(phoneLandscape);
  before = await servedBytes(options.url);
  await startGame(ja.page, '?seed=9&lang=ja');
  figures.firstVisitBytesJa = (await servedBytes(options.url)) - before;
  const fetched = await ja.page.evaluate(() => ['Data.ja.tpf', 'Script.ja.tpf'].every((n) => FS.analyzePath('/data/' + n).exists));
  expect(fetched, 'the overlays were not fetched');
  fs.writeFileSync(path.join(work, 'title-ja.png'), await shot(ja.page));
  await ja.page.screenshot({ path: path.join(out, 'phone-landscape-title-ja.png') });
  let differing = 0;
  try { execFileSync('compare', ['-metric', 'AE', path.join(work, 'title-en.png') + '[640x200+0+280]', path.join(work, 'title-ja.png') + '[640x200+0+280]', 'null:'], { stdio: 'pipe' }); } catch (e) { differing = Number(String(e.stderr).split(' ')[0]); }
  expect(differing > 2000, `the menu looks English (${differing} pixels differ)`);
  // A reload without the query keeps the choice.
  await startGame(ja.page, '?seed=9');
  expect(await ja.page.evaluate(() => window.torivela.language() === 'ja'), 'the reload is not Japanese');
  await ja.page.setViewport(phonePortrait);
  await sleep(1000);
  await ja.page.screenshot({ path: path.join(out, 'phone-portrait-title-ja.png') });
  await ja.context.close();
  return `menu differs from English in ${differing} pixels`;
});

await check('Options panel: F1, Right, F1 on the title fetches Japanese, draws the menu in it at once, a reload stays Japanese', async () => {
  const tap = async (page, key) => {
    await page.keyboard.down(key);
    await sleep(150);
    await page.keyboard.up(key);
    await sleep(150);
  };
  const fresh = await freshPage({ width: 1000, height: 760 });
  try {
    await startGame(fresh.page, '?seed=9&lang=en');
    await sleep(1500);
    await tap(fresh.page, 'F1');
    await waitForState(fresh.page, (s) => s.options && s.options.open, 'the panel to open', 10);
    await tap(fresh.page, 'ArrowRight');
    await waitForState(fresh.page, (s) => s.language === 'ja', 'the switch to Japanese', 60);
    await tap(fresh.page, 'F1');
    await waitForState(fresh.page, (s) => s.options && !s.options.open, 'the panel to close', 10);
    await sleep(2500);
    await fresh.page.evaluate(() => window.torivela.pause(true));
    const data = await fresh.page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    await fresh.page.evaluate(() => window.torivela.pause(false));
    fs.writeFileSync(path.join(work, 'title-panel-ja.png'), Buffer.from(data.split(',')[1], 'base64'));
    let differing = 0;
    try { execFileSync('compare', ['-metric', 'AE', path.join(work, 'title-en.png') + '[640x200+0+280]', path.join(work, 'title-panel-ja.png') + '[640x200+0+280]', 'null:'], { stdio: 'pipe' }); } catch (e) { differing = Number(String(e.stderr).split(' ')[0]); }
    expect(differing > 2000, `the menu still looks English (${differing} pixels differ)`);
    await startGame(fresh.page, '?seed=9');
    expect(await fresh.page.evaluate(() => window.torivela.language() === 'ja'), 'the reload is not Japanese');
    await waitForState(fresh.page, (s) => s.language === 'ja', 'the reloaded game in Japanese', 30);
    return `menu differs from English in ${differing} pixels`;
  } finally {
    await fresh.context.close();
  }
});

await browser.close();
for (const [what, bytes] of [['English', figures.firstVisitBytesEn], ['Japanese', figures.firstVisitBytesJa]]) {
  if (bytes !== undefined)
    console.log(`web: a first visit in ${what} transfers ${(bytes / 1e6).toFixed(2)} MB` + (bytes > 16e6 ? ' (OVER the 16 MB allowance)' : ''));
}
console.log(`web: first visit transfers ${(figures.firstVisitBytes / 1e6).toFixed(2)} MB`);
console.log(`web: first title frame ${(figures.titleMs / 1000).toFixed(2)} s after navigation (cover clicked as soon as shown)`);
console.log(`web: update+draw ${figures.frameWorkMs.toFixed(3)} ms per frame on average`);
if (figures.framePresentMs !== undefined)
  console.log(`web: putting a frame on the canvas ${figures.framePresentMs.toFixed(3)} ms on average`);
console.log(`web: music refills ${refill.refillMs.toFixed(1)} ms in all, longest ${refill.refillMaxMs.toFixed(2)} ms`);
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures));
if (options.out) fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
