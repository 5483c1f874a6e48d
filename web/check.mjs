// Loads the web build in headless Chromium (Debian's package; no browser download) and saves screenshots:
//   node web/check.mjs [--dist build/web/dist] [--out DIR] [--query "lang=en&seed=1"] [--seconds 12]
// It serves dist/ on a free local port, prints the page's console lines, takes a picture of the loading page
// and one after the given seconds, taps where level 1's hand points (the first tape) and takes a third, rolls
// the first roller up the screen with a finger and takes a fourth, then
// reloads the page and checks that the save written in IndexedDB is read back. Exit status 1 when the page
// logged an error, never started, or lost its save.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { commandLine, finger, launch, serve } from './harness.mjs';

const option = commandLine(process.argv.slice(2));
const dist = resolve(option('--dist', 'build/web/dist'));
const out = resolve(option('--out', 'build/web/check'));
const query = option('--query', 'lang=en&seed=1');
const seconds = Number(option('--seconds', '12'));
mkdirSync(out, { recursive: true });

const server = await serve(dist);
const browser = await launch();
let errors = 0;
let started = false;
let freshStarts = 0;
try {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on('console', (m) => {
    const text = m.text();
    if (text.includes('Web page: canvas')) started = true;
    if (text.includes('cannot read "/data/savedata.bin"')) ++freshStarts;
    if (m.type() === 'error' || text.startsWith('[error]')) ++errors;
    console.log(`console.${m.type()}: ${text}`);
  });
  page.on('pageerror', (e) => { ++errors; console.log(`pageerror: ${e.message}`); });
  const url = `${server.url}?${query}`;
  console.log(`check: ${url}`);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(out, 'web-loading.png') });
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 120000 });
  await page.waitForTimeout(seconds * 1000);
  await page.screenshot({ path: join(out, 'web-running.png') });
  await page.touchscreen.tap(141, 593);
  await page.waitForTimeout(3000);
  await page.screenshot({ path: join(out, 'web-after-tap.png') });
  // The first roller with the mouse, then a stroke up the screen with a finger.
  await page.mouse.click(141, 540);
  await page.waitForTimeout(800);
  const hand = await finger(context, page);
  await hand.drag([202, 620], [202, 200], 21);
  await page.waitForTimeout(2500);
  await page.screenshot({ path: join(out, 'web-after-stroke.png') });
  // Each save's rename has copied the folder to IndexedDB already: the record is in the database.
  const stored = await page.evaluate(() => new Promise((ok) => {
    const open = indexedDB.open('/data');
    open.onerror = () => ok([]);
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => ok(keys.result);
      keys.onerror = () => ok([]);
    };
  }));
  console.log(`check: IndexedDB holds ${stored.join(', ')}`);
  if (!stored.includes('/data/savedata.bin')) ++errors;
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 120000 });
  await page.waitForTimeout(2000);
  const sizes = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height} pixels, ${c.clientWidth}x${c.clientHeight} CSS`;
  });
  console.log(`check: canvas ${sizes}; pictures in ${out}`);
} finally {
  await browser.close();
  server.stop();
}
if (!started) console.log('check: the game never started');
const kept = freshStarts === 1;
console.log(kept ? 'check: the second load read the save from IndexedDB'
                 : `check: ${freshStarts} load(s) started without a save`);
console.log(`check: ${errors} error line(s)`);
process.exit(errors === 0 && started && kept ? 0 : 1);
