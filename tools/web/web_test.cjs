// Plays the browser build in Debian's headless Chromium: serves build/web on 127.0.0.1, waits
// for the main menu, starts a new game with the keyboard (skipping the intro), walks the hero, measures 600 frames
// of the level, reloads the page and checks that the save kept what the game wrote. Fails on
// any console error, page error or engine error line.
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
  const page = await context.newPage();
  const log = [];
  page.on('console', (message) => {
    const text = message.text();
    log.push(message.type() + ': ' + text);
    if (message.type() === 'error') fail('console error: ' + text);
    else if (/^ERROR\b/.test(text)) fail('engine error: ' + text);
  });
  page.on('pageerror', (error) => fail('page error: ' + error.message));

  try {
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.mekkanautFrames.count > 0, null,
                               { timeout: STEP_TIMEOUT_MS });
    // The first click lets the page start its audio.
    await page.mouse.click(CANVAS_W * SCALE / 2, CANVAS_H * SCALE / 2);
    const menu = await waitForPicture(page, 'the main menu', menuShown);
    if (!menu) return;
    await shot(page, '1-main-menu');
    const firstRows = menuRows(menu);
    const savedBefore = await saveBytes(page);

    // New game is the selected row; it plays the intro, which holding Enter for three seconds
    // of game time skips.
    await page.keyboard.press('Enter');
    await waitFrames(page, 2);
    await page.keyboard.down('Enter');
    const held = await page.evaluate(() => Module.mekkanautFrames.elapsed);
    await page.waitForFunction((until) => Module.mekkanautFrames.elapsed >= until, held + 3500,
                               { timeout: STEP_TIMEOUT_MS });
    await page.keyboard.up('Enter');
    const level = await waitForPicture(page, 'level 1', levelShown);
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

    await page.reload();
    await page.waitForFunction(() => window.Module && Module.mekkanautFrames.count > 0, null,
                               { timeout: STEP_TIMEOUT_MS });
    const reloadedBytes = await saveBytes(page);
    if (reloadedBytes !== savedAfterGame) fail('the save file read after the reload differs from the one written');
    await page.mouse.click(CANVAS_W * SCALE / 2, CANVAS_H * SCALE / 2);
    // The started game is kept: the menu has one more row (Continue), so more mist text.
    const again = await waitForPicture(page, 'the main menu with its Continue row after the reload',
                                       (canvas) => menuShown(canvas) && menuRows(canvas).mist > firstRows.mist * 1.5);
    await shot(page, '4-main-menu-after-reload');
    if (again) console.log('menu text pixels before: ' + JSON.stringify(firstRows) + ', after the reload: ' + JSON.stringify(menuRows(again)));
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
