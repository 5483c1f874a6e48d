// The web page played on an emulated phone (portrait 390 x 844 CSS pixels, device scale 3, touch) in headless
// Chromium: `make test-web`, or node web/test-web.mjs [--dist build/web/dist] [--out build/web].
//  1. loads, waits for the first frame and finds the canvas drawn (many colours in a screenshot);
//  2. plays level 1 to its clear with fingers on the canvas (tap the tape, tap the roller, roll it up);
//  3. reloads and finds the progress kept: the save in IndexedDB, the HUD no longer at level 1;
//  4. clears level 2 the same way and closes the interstitial that follows with a tap.
// Fails on an [error] or [exception] console line or an uncaught page error; the one line let through is the
// first load's missing save ('cannot read "/data/savedata.bin"'). Screenshots go to --out.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { commandLine, finger, launch, serve } from './harness.mjs';

const option = commandLine(process.argv.slice(2));
const dist = resolve(option('--dist', 'build/web/dist'));
const out = resolve(option('--out', 'build/web'));
mkdirSync(out, { recursive: true });

// Where the parts of levels 1 and 2 sit on this phone (CSS pixels): the two tape slots, each roller above a
// slot, a stroke from under the shirt to above it, and the interstitial's close button.
const kSlots = [[132, 686], [257, 686]];
const kRollerLift = 55;
const kStroke = { x: 195, from: 712, to: 240 };
const kInterstitialClose = [357, 33];
const kExpectedMissingSave = 'cannot read "/data/savedata.bin"';

const failures = [];
const fail = (what) => { failures.push(what); console.log(`test-web: FAIL ${what}`); };
const step = (what) => console.log(`test-web: ${what}`);

const server = await serve(dist);
const browser = await launch();
let lines = [];
let missingSaves = 0;
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (/^\[(error|exception)\]/.test(text)) {
      if (text.includes(kExpectedMissingSave) && missingSaves++ === 0) return;
      fail(`console: ${text}`);
    }
  });
  page.on('pageerror', (e) => fail(`page error: ${e.message}`));
  const hand = await finger(context, page);
  const shot = (name) => page.screenshot({ path: join(out, name) });
  const started = async () => {
    await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 120000 });
    // The platform's start line, then two animation frames: the game has drawn.
    for (let i = 0; i < 600 && !lines.some((l) => l.includes('Web page: canvas')); ++i) await page.waitForTimeout(100);
    await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
  };
  // Distinct colours in a screenshot, counted in the page from the PNG.
  const colours = (png) => page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString('base64'));
  const hud = () => page.screenshot({ clip: { x: 120, y: 15, width: 160, height: 45 } });
  const events = () => page.evaluate(() => new Promise((ok) => {
    const open = indexedDB.open('/data');
    open.onerror = () => ok(null);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const keys = store.getAllKeys();
      keys.onerror = () => ok(null);
      keys.onsuccess = () => {
        const get = store.get('/data/analytics/events.jsonl');
        get.onerror = () => ok({ keys: keys.result, events: '' });
        get.onsuccess = () => ok({ keys: keys.result,
                                   events: get.result ? new TextDecoder().decode(get.result.contents) : '' });
      };
    };
  }));
  // One tape and its roller: tap the slot, tap the roller that comes up, roll it over the shirt.
  const paint = async ([x, y], settle = 2500, rollerX = x) => {
    await hand.tap(x, y);
    await page.waitForTimeout(1200);
    await hand.tap(rollerX, y - kRollerLift);
    await page.waitForTimeout(800);
    await hand.drag([kStroke.x, kStroke.from], [kStroke.x, kStroke.to]);
    await page.waitForTimeout(settle);
  };

  // 1. First frame, canvas drawn.
  await page.goto(`${server.url}?lang=ja&seed=1`, { waitUntil: 'load' });
  await started();
  await page.waitForTimeout(4000);
  const first = await page.screenshot({ path: join(out, 'web-first.png') });
  const n = await colours(first);
  step(`first frame: ${n} colours`);
  if (n < 20) fail(`the canvas looks blank (${n} colours)`);
  const hudBefore = await hud();

  // 2. Level 1 by touch.
  await paint(kSlots[0]);
  await shot('web-play.png');
  await paint(kSlots[1], 900);
  await shot('web-clear.png');

  // 3. Progress kept across a reload.
  await page.waitForTimeout(4000);
  lines = [];
  await page.reload({ waitUntil: 'load' });
  await started();
  await page.waitForTimeout(4000);
  await shot('web-reloaded.png');
  const stored = await events();
  step(`IndexedDB holds ${stored ? stored.keys.join(', ') : 'nothing'}`);
  if (!stored || !stored.keys.includes('/data/savedata.bin')) fail('no save in IndexedDB');
  if ((await hud()).equals(hudBefore)) fail('the HUD still shows the first level after the reload');
  if (missingSaves !== 1) fail(`${missingSaves} load(s) started without a save`);


  // 4. Level 2 (each tape with the other slot's roller); its clear brings the first interstitial, which a
  // tap on its close button closes.
  await paint(kSlots[0], 2500, kSlots[1][0]);
  await paint(kSlots[1], 500, kSlots[0][0]);
  const shown = () => lines.some((l) => l.includes('HouseAds: show Interstitial'));
  for (let i = 0; i < 100 && !shown(); ++i) await page.waitForTimeout(100);
  if (!shown()) fail('no interstitial after level 2');
  await page.waitForTimeout(3000);  // the close button fades in
  await shot('web-interstitial.png');
  await hand.tap(...kInterstitialClose);
  const closed = () => lines.some((l) => l.includes('HouseAds: Interstitial') && l.endsWith(' closed'));
  for (let i = 0; i < 50 && !closed(); ++i) await page.waitForTimeout(100);
  if (!closed()) fail('the tap on its close button did not close the interstitial');
  await page.waitForTimeout(1500);
  await shot('web-after-interstitial.png');
} finally {
  await browser.close();
  server.stop();
}
step(`${failures.length} failure(s)`);
process.exit(failures.length === 0 ? 0 : 1);
