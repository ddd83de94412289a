// Plays the browser build in Debian's headless Chromium: serves build/web on 127.0.0.1, checks
// the data file's size, waits for the main menu (past its title sequence), checks that the browser's shortcut keys stay
// the browser's and that a hidden tab is silent, starts a new game with the keyboard (skipping
// the intro), walks the hero, measures 600 frames of the level, opens a second tab that must
// say the save is held and must not write it, reloads the page and checks that the save kept
// what the game wrote, and that CONTINUE goes back into level 1. Then a phone-shaped touch viewport must give a canvas of the page's size
// in device pixels at once and show the touch controls, and a first touch on the desktop page
// must bring them too. Fails on any console error, page error or engine error line.
// Usage: node tools/web/web_test.cjs BUILD_DIR OUT_DIR   (playwright-core through NODE_PATH)
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const buildDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
const CANVAS_W = 256;
const CANVAS_H = 224;
const SCALE = 3;
// Time-outs are generous: a loaded machine renders WebGL in software.
const STEP_TIMEOUT_MS = 90000;
// The page's data file (the packed assets) must stay below this.
const MAX_DATA_BYTES = 3000000;
const GOLD = [0xff, 0xcd, 0x75];
const MIST = [0x94, 0xb0, 0xc2];

const failures = [];
function fail(message) {
  failures.push(message);
  console.log('FAIL: ' + message);
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// A static server for the build folder only.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    const file = path.join(dir, name);
    if (name.includes('..') || !file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Decodes an 8-bit RGB or RGBA PNG (what the browser's screenshots are) into RGBA rows.
function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 4; ++k) pixels[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// The game's picture (256x224) sampled at the centre of each scaled pixel.
function canvasOf(png) {
  const image = decodePng(png);
  const out = Buffer.alloc(CANVAS_W * CANVAS_H * 4);
  for (let y = 0; y < CANVAS_H; ++y) {
    for (let x = 0; x < CANVAS_W; ++x) {
      const from = ((y * SCALE + 1) * image.width + x * SCALE + 1) * 4;
      image.pixels.copy(out, (y * CANVAS_W + x) * 4, from, from + 4);
    }
  }
  return out;
}

// Pixels of a colour (within a small tolerance) in a band of canvas rows.
function countColour(canvas, colour, top, bottom) {
  let count = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = 0; x < CANVAS_W; ++x) {
      const i = (y * CANVAS_W + x) * 4;
      if (Math.abs(canvas[i] - colour[0]) < 8 && Math.abs(canvas[i + 1] - colour[1]) < 8 &&
          Math.abs(canvas[i + 2] - colour[2]) < 8) ++count;
    }
  }
  return count;
}

function changedPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  }
  return count;
}

async function shot(page, name) {
  const png = await page.screenshot({ path: path.join(outDir, name + '.png') });
  return canvasOf(png);
}

// Takes screenshots until `test` holds for the picture; the last picture, or null at the
// time-out.
async function waitForPicture(page, what, test) {
  const end = Date.now() + STEP_TIMEOUT_MS;
  while (Date.now() < end) {
    const canvas = canvasOf(await page.screenshot());
    if (test(canvas)) return canvas;
    await page.waitForTimeout(200);
  }
  fail('timed out waiting for ' + what);
  return null;
}

async function waitFrames(page, count) {
  const start = await page.evaluate(() => Module.mekkanautFrames.count);
  await page.waitForFunction((target) => Module.mekkanautFrames.count >= target, start + count,
                             { timeout: STEP_TIMEOUT_MS });
}

// The menu's rows are the band below the logo; the selected row is gold, the others mist.
const MENU_TOP = 90, MENU_BOTTOM = 160;
const menuRows = (canvas) => ({ gold: countColour(canvas, GOLD, MENU_TOP, MENU_BOTTOM),
                                mist: countColour(canvas, MIST, MENU_TOP, MENU_BOTTOM) });
// Both rows of a fresh save fully faded in.
const menuShown = (canvas) => menuRows(canvas).gold > 100 && menuRows(canvas).mist > 100;

// Level 1's first room: its evening sky (the warm horizon colour and the dusk bands over it)
// fills the upper half of the picture, and the hero's red cap and scarf (colours nothing else
// in the room uses) show where he is.
const LEVEL_SKIES = [[201, 143, 104], [53, 36, 63], [79, 49, 82], [116, 66, 90], [160, 100, 95]];
const HERO_REDS = [[216, 56, 60], [255, 122, 92]];
const isHeroRed = (canvas, i) => HERO_REDS.some((c) => Math.abs(canvas[i] - c[0]) < 8 && Math.abs(canvas[i + 1] - c[1]) < 8 && Math.abs(canvas[i + 2] - c[2]) < 8);

// The mean column of the hero's red pixels, or -1 when none is on screen.
function heroColumn(canvas) {
  let sum = 0, count = 0;
  for (let y = 0; y < CANVAS_H; ++y) {
    for (let x = 0; x < CANVAS_W; ++x) {
      if (!isHeroRed(canvas, (y * CANVAS_W + x) * 4)) continue;
      sum += x;
      ++count;
    }
  }
  return count >= 8 ? sum / count : -1;
}
const skyPixels = (canvas) => LEVEL_SKIES.reduce((sum, sky) => sum + countColour(canvas, sky, 0, CANVAS_H), 0);
const levelShown = (canvas) => skyPixels(canvas) > 12000 && heroColumn(canvas) >= 0;

async function saveBytes(page) {
  return page.evaluate(() => {
    const file = '/persistent/mekkanaut/save/save.dat';
    try {
      return Array.from(FS.readFile(file)).join(',');
    } catch (e) {
      return '';
    }
  });
}

// The title after a launch: its logo cards and animations play out, then a key dismisses the
// press-any-button prompt and the list comes. X dismisses the prompt and does nothing on the
// list. The list's picture, or null.
async function openMainMenu(page, what, test) {
  const end = Date.now() + STEP_TIMEOUT_MS;
  while (Date.now() < end) {
    const canvas = canvasOf(await page.screenshot());
    if (test(canvas)) return canvas;
    await page.keyboard.press('KeyX');
    await page.waitForTimeout(300);
  }
  fail('timed out waiting for ' + what);
  return null;
}

// Starts a new game from the main menu (its selected row) and skips the intro by holding Enter
// for three seconds of game time once it plays (after the menu's one-second fade); the level's
// picture, or null.
async function startNewGame(page) {
  await page.keyboard.press('Enter');
  await waitFrames(page, 2);
  await page.keyboard.down('Enter');
  const held = await page.evaluate(() => Module.mekkanautFrames.elapsed);
  await page.waitForFunction((until) => Module.mekkanautFrames.elapsed >= until, held + 4800,
                             { timeout: STEP_TIMEOUT_MS });
  await page.keyboard.up('Enter');
  return waitForPicture(page, 'level 1', levelShown);
}

function watchPage(page, log, name) {
  page.on('console', (message) => {
    const text = message.text();
    log.push(name + ' ' + message.type() + ': ' + text);
    if (message.type() === 'error') fail(name + ': console error: ' + text);
    else if (/^ERROR\b/.test(text)) fail(name + ': engine error: ' + text);
  });
  page.on('pageerror', (error) => fail(name + ': page error: ' + error.message));
}

async function waitForStart(page) {
  await page.waitForFunction(() => window.Module && Module.mekkanautFrames.count > 0, null,
                             { timeout: STEP_TIMEOUT_MS });
}

// The save file as the browser storage (IndexedDB) holds it, bytes joined by commas.
async function storedSaveBytes(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('/persistent');
    request.onerror = () => resolve('');
    request.onsuccess = () => {
      const db = request.result;
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
        .get('/persistent/mekkanaut/save/save.dat');
      get.onsuccess = () => {
        // The storage keeps the bytes signed: read them as the file's bytes.
        const contents = get.result && get.result.contents;
        resolve(contents ? Array.from(new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength)).join(',') : '');
      };
      get.onerror = () => resolve('');
    };
  }));
}

// Keys pressed through the browser: whether the page cancelled each (recorded by a listener
// that runs before the page's own).
async function keysCancelled(page, presses) {
  await page.evaluate(() => { window.keyEventsSeen = []; });
  for (const keys of presses) await page.keyboard.press(keys);
  await waitFrames(page, 2);
  return page.evaluate(() => window.keyEventsSeen.filter((e) => e.type === 'keydown' &&
                                                               !/^(Control|Shift|Alt|Meta)/.test(e.code))
    .map((e) => ({ code: e.code, cancelled: e.defaultPrevented })));
}

// The side bars of the touch layer: the share of two columns of the page, 14 % in from its
// left and right edges (mid height), in the bars' colour. The columns pass beside the stick and
// the buttons that a level shows on the bars.
async function barShare(page, name) {
  const image = decodePng(await page.screenshot({ path: path.join(outDir, name + '.png') }));
  let bar = 0, all = 0;
  for (let y = Math.floor(image.height * 0.3); y < image.height * 0.7; y += 4) {
    for (const x of [Math.floor(image.width * 0.14), Math.floor(image.width * 0.86)]) {
      const i = (y * image.width + x) * 4;
      ++all;
      if (Math.abs(image.pixels[i] - 0x14) < 6 && Math.abs(image.pixels[i + 1] - 0x12) < 6 &&
          Math.abs(image.pixels[i + 2] - 0x1c) < 6) ++bar;
    }
  }
  return bar / all;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(buildDir);
  const url = 'http://127.0.0.1:' + server.address().port + '/mekkanaut.html';
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-gl=angle',
           '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: { width: CANVAS_W * SCALE, height: CANVAS_H * SCALE } });
  await context.addInitScript(() => {
    window.keyEventsSeen = [];
    window.addEventListener('keydown', (event) => window.keyEventsSeen.push(event), true);
  });
  const page = await context.newPage();
  const log = [];
  watchPage(page, log, 'tab 1');

  try {
    const dataBytes = fs.statSync(path.join(buildDir, 'mekkanaut.data')).size;
    console.log('data file: ' + dataBytes + ' bytes');
    if (dataBytes > MAX_DATA_BYTES) fail('the data file has ' + dataBytes + ' bytes, more than ' + MAX_DATA_BYTES);

    await page.goto(url);
    await waitForStart(page);
    // The first click lets the page start its audio.
    await page.mouse.click(CANVAS_W * SCALE / 2, CANVAS_H * SCALE / 2);
    const menu = await openMainMenu(page, 'the main menu', menuShown);
    if (!menu) return;
    await shot(page, '1-main-menu');
    const firstRows = menuRows(menu);
    const savedBefore = await saveBytes(page);
    if (!(await page.evaluate(() => Module.mekkanautSaveLock.held))) fail('the only tab does not hold the save');

    // Reload, zoom, full screen and the developer tools stay the browser's; a key the game
    // binds (Tab, the upgrades panel) is the game's.
    const keys = await keysCancelled(page, ['F12', 'Control+Shift+KeyI', 'Control+Equal', 'Control+Minus',
                                            'Control+Digit0', 'F11', 'Tab']);
    console.log('keys cancelled by the page: ' + JSON.stringify(keys));
    for (const key of keys) {
      if (key.cancelled !== (key.code === 'Tab')) {
        fail('the page ' + (key.cancelled ? 'swallowed the browser key ' : 'did not take the game key ') + key.code);
      }
    }
    if (keys.length !== 7) fail('expected 7 key presses, saw ' + keys.length);

    // A hidden tab is silent and plays on when shown again.
    const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => value ? 'hidden' : 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const playing = await audioState();
    await setHidden(true);
    await page.waitForTimeout(300);
    const hiddenState = await audioState();
    await setHidden(false);
    await page.waitForTimeout(300);
    const shownState = await audioState();
    console.log('audio: ' + playing + ', hidden: ' + hiddenState + ', shown again: ' + shownState);
    if (playing !== 'running' || hiddenState !== 'suspended' || shownState !== 'running') {
      fail('the sound did not stop while the tab was hidden and come back when shown');
    }

    // New game is the selected row.
    const level = await startNewGame(page);
    if (!level) return;
    const standing = await shot(page, '2-level-1');
    await page.keyboard.down('ArrowRight');
    await waitFrames(page, 40);
    await page.keyboard.up('ArrowRight');
    await waitFrames(page, 10);
    const walked = await shot(page, '3-hero-walked-right');
    const before = heroColumn(standing), after = heroColumn(walked);
    console.log('hero column before walking: ' + before.toFixed(1) + ', after: ' + after.toFixed(1));
    if (before < 0 || after < before + 8) fail('the hero did not walk right');

    const from = await page.evaluate(() => Module.mekkanautFrames.count);
    await waitFrames(page, 600);
    const stats = await page.evaluate(() => {
      const f = Module.mekkanautFrames;
      const mean = (a) => a.reduce((s, v) => s + v, 0) / a.length;
      const sorted = f.work.slice().sort((a, b) => a - b);
      return { frames: f.work.length, work_ms_mean: mean(f.work), work_ms_p95: sorted[Math.floor(sorted.length * 0.95)],
               work_ms_max: sorted[sorted.length - 1], interval_ms_mean: mean(f.interval) };
    });
    stats.first_frame = from;
    console.log('level 1 frame times over the last 600 frames: ' + JSON.stringify(stats));
    fs.writeFileSync(path.join(outDir, 'frame_times.json'), JSON.stringify(stats, null, 2) + '\n');

    // The save is copied to IndexedDB after each write; wait for the copies to finish.
    await page.waitForFunction(() => !Module.mekkanautPersist.running && Module.mekkanautPersist.done > 0, null,
                               { timeout: STEP_TIMEOUT_MS });
    const savedAfterGame = await saveBytes(page);
    if (!savedAfterGame) fail('no save file was written');
    if (savedAfterGame === savedBefore) fail('starting a new game did not change the save file');

    // A second tab finds the save held: it says so and writes nothing, though its game saves.
    const second = await context.newPage();
    watchPage(second, log, 'tab 2');
    await second.goto(url);
    await waitForStart(second);
    await second.mouse.click(CANVAS_W * SCALE / 2, CANVAS_H * SCALE / 2);
    if (await second.evaluate(() => Module.mekkanautSaveLock.held)) fail('the second tab holds the save too');
    const notice = await second.evaluate(() => {
      const element = document.getElementById('notice');
      return element.hidden ? '' : element.textContent;
    });
    console.log('the second tab says: ' + JSON.stringify(notice));
    if (!/another tab/.test(notice)) fail('the second tab does not say that another tab holds the save');
    await openMainMenu(second, 'the main menu of the second tab', menuShown);
    // The notice's text comes from the game's tables, in its language (English here).
    const translated = await second.evaluate(() => Module.ccall('mekkanaut_translate', 'string', ['string'], ['WEB_SAVE_IN_OTHER_TAB']));
    if (translated !== notice) fail('the notice is not the game\'s text ' + JSON.stringify(translated));
    await shot(second, '5-second-tab');
    // New game writes the save at once. The first tab plays on and may save meanwhile: the
    // stored save must stay its save.
    const storedBefore = await storedSaveBytes(second);
    // CONTINUE is selected (the save holds the first tab's game): START is the row below it.
    await second.keyboard.press('ArrowDown');
    await waitFrames(second, 2);
    await second.keyboard.press('Enter');
    await waitFrames(second, 60);
    const secondTab = await second.evaluate(() => ({ refused: Module.mekkanautSaveLock.refused,
                                                     copies: Module.mekkanautPersist.done }));
    console.log('second tab: ' + JSON.stringify(secondTab));
    if (secondTab.copies !== 0 || secondTab.refused === 0) fail('the second tab copied its files to the browser storage');
    await page.waitForFunction(() => !Module.mekkanautPersist.running, null, { timeout: STEP_TIMEOUT_MS });
    const stored = await storedSaveBytes(second);
    const secondSave = await saveBytes(second);
    const firstSave = await saveBytes(page);
    const sizes = (bytes) => bytes.split(',').length + ' bytes ending ' + bytes.slice(-20);
    console.log('stored save before the second tab\'s new game: ' + sizes(storedBefore) + '; after: ' + sizes(stored) +
                '; the first tab\'s: ' + sizes(firstSave) + '; the second tab\'s: ' + sizes(secondSave));
    if (secondSave === firstSave) fail('the second tab\'s new game left its save as the first tab\'s');
    if (storedBefore !== savedAfterGame) fail('the stored save is not the one the first tab wrote');
    if (stored === secondSave || (stored !== storedBefore && stored !== firstSave)) fail('the second tab changed the stored save');
    await second.close();

    await page.reload();
    await waitForStart(page);
    const reloadedBytes = await saveBytes(page);
    if (reloadedBytes !== savedAfterGame) fail('the save file read after the reload differs from the one written');
    await page.mouse.click(CANVAS_W * SCALE / 2, CANVAS_H * SCALE / 2);
    // The started game is kept: the menu has one more row (Continue), so more mist text.
    const again = await openMainMenu(page, 'the main menu with its Continue row after the reload',
                                     (canvas) => menuShown(canvas) && menuRows(canvas).mist > firstRows.mist * 1.5);
    await shot(page, '4-main-menu-after-reload');
    if (again) console.log('menu text pixels before: ' + JSON.stringify(firstRows) + ', after the reload: ' + JSON.stringify(menuRows(again)));
    if (!(await page.evaluate(() => Module.mekkanautSaveLock.held))) fail('the reloaded tab does not hold the save');
    // CONTINUE, the selected row, goes back into level 1.
    await page.keyboard.press('Enter');
    if (await waitForPicture(page, 'level 1 after Continue', levelShown)) await shot(page, '4b-continued-level-1');

    // A first touch on a page that took it for a desktop brings the touch controls (side bars
    // on a screen wider than the game's).
    await page.setViewportSize({ width: 1200, height: 600 });
    await waitFrames(page, 10);
    if (await barShare(page, '6-before-a-touch') > 0.1) fail('touch bars on a desktop page before any touch');
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      const touch = new Touch({ identifier: 1, target: canvas, clientX: rect.width / 2, clientY: rect.height / 2 });
      for (const type of ['touchstart', 'touchend']) {
        canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, touches: type === 'touchstart' ? [touch] : [],
                                                    targetTouches: type === 'touchstart' ? [touch] : [], changedTouches: [touch] }));
      }
    });
    await waitFrames(page, 10);
    const touchedShare = await barShare(page, '7-after-a-first-touch');
    console.log('touch bars after a first touch: ' + touchedShare.toFixed(2));
    if (touchedShare < 0.9) fail('a first touch did not bring the touch controls');

    // A phone: a touch viewport of device pixel ratio 2. The canvas has the page's size in
    // device pixels from the first frames on, and the touch controls show without a touch.
    const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
    const touchPage = await phone.newPage();
    watchPage(touchPage, log, 'phone');
    await touchPage.goto(url);
    await waitForStart(touchPage);
    const canvasSize = () => touchPage.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return { width: canvas.width, height: canvas.height, page: [canvas.clientWidth, canvas.clientHeight],
               ratio: window.devicePixelRatio, coarse: matchMedia('(pointer: coarse)').matches };
    });
    await waitFrames(touchPage, 5);
    const atLoad = await canvasSize();
    console.log('phone canvas a few frames after load: ' + JSON.stringify(atLoad));
    if (atLoad.width !== 844 * 2 || atLoad.height !== 390 * 2) fail('the canvas is not the page\'s size at load');
    await waitFrames(touchPage, 120);
    const phoneShare = await barShare(touchPage, '8-phone-main-menu');
    const later = await canvasSize();
    if (later.width !== 844 * 2 || later.height !== 390 * 2) fail('the canvas changed size on the menu: ' + JSON.stringify(later));
    console.log('touch bars on the phone: ' + phoneShare.toFixed(2));
    if (phoneShare < 0.9) fail('the phone page shows no touch controls');
    await touchPage.touchscreen.tap(422, 195);
    await waitFrames(touchPage, 10);
    await barShare(touchPage, '9-phone-after-a-tap');
    await phone.close();
  } catch (error) {
    fail(String(error && error.stack || error));
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

main().then(() => {
  if (failures.length) {
    console.log('web test: 0 passed, 1 failed (' + failures.length + ' problems; console in ' + outDir + '/console.log)');
    process.exit(1);
  }
  console.log('web test: 1 passed, 0 failed (screenshots in ' + outDir + ')');
});
