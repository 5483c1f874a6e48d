// Loads the web build in headless Chromium (Debian's package; no browser download) and saves screenshots:
//   node web/check.mjs [--dist build/web/dist] [--out DIR] [--query "lang=en&seed=1"] [--seconds 12]
// It serves dist/ on a free local port, prints the page's console lines, takes a picture of the loading page
// and one after the given seconds, taps where level 1's hand points (the first tape) and takes a third, rolls
// the first roller up the screen with a finger and takes a fourth, then
// reloads the page and checks that the save written in IndexedDB is read back. Exit status 1 when the page
// logged an error, never started, or lost its save.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { tmpdir } from 'node:os';
import { mkdtempSync } from 'node:fs';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const dist = resolve(option('--dist', 'build/web/dist'));
const out = resolve(option('--out', 'build/web/check'));
const query = option('--query', 'lang=en&seed=1');
const seconds = Number(option('--seconds', '12'));
mkdirSync(out, { recursive: true });

const freePort = () => new Promise((ok, fail) => {
  const s = createServer();
  s.on('error', fail);
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
});

const port = await freePort();
const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                          '--directory', dist], { stdio: 'ignore' });
await new Promise((ok) => setTimeout(ok, 800));

const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags,
                                        env: { ...process.env, HOME: mkdtempSync(join(tmpdir(), 'pw-')) } });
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
  const url = `http://127.0.0.1:${port}/index.html?${query}`;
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
  // The first roller with the mouse, then a stroke up the screen with a finger: touch events straight
  // through the DevTools protocol (Playwright's own pressed-button moves stall on this Chromium).
  await page.mouse.click(141, 540);
  await page.waitForTimeout(800);
  const cdp = await context.newCDPSession(page);
  const touch = (type, y) => cdp.send('Input.dispatchTouchEvent',
                                      { type, touchPoints: type === 'touchEnd' ? [] : [{ x: 202, y, id: 7 }] });
  await touch('touchStart', 620);
  for (let y = 600; y >= 200; y -= 20) {
    await touch('touchMove', y);
    await page.waitForTimeout(30);
  }
  await touch('touchEnd', 200);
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
  server.kill();
}
if (!started) console.log('check: the game never started');
const kept = freshStarts === 1;
console.log(kept ? 'check: the second load read the save from IndexedDB'
                 : `check: ${freshStarts} load(s) started without a save`);
console.log(`check: ${errors} error line(s)`);
process.exit(errors === 0 && started && kept ? 0 : 1);
