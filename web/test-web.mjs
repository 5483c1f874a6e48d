// The web page played on an emulated phone (portrait 390 x 844 CSS pixels, device scale 3, touch) in headless
// Chromium: `make test-web`, or node web/test-web.mjs [--dist build/web/dist] [--out build/web].
//  1. loads, waits for the first frame and finds the canvas drawn (many colours in a screenshot);
//  2. plays level 1 to its clear with fingers on the canvas (tap the tape, tap the roller, roll it up);
//  3. reloads and finds the progress kept: the save in IndexedDB, the HUD no longer at level 1;
//  4. clears level 2 the same way and closes the interstitial that follows with a tap;
// and the device services along the way: language and region from the browser's language (ja-JP), light
// vibrations while painting, analytics lines in the console and the page's buffer (downloadable as
// events.jsonl, never in IndexedDB, bounded), the game going offline and online with the browser; then on a
// second, European page served with a remote-config.json: its value in the log, and the consent dialog's
// privacy page in a new tab.
// Fails on an [error] or [exception] console line or an uncaught page error; the one line let through is the
// first load's missing save ('cannot read "/data/savedata.bin"'). Screenshots go to --out.
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { commandLine, finger, launch, pixelStats, serve, serveWith } from './harness.mjs';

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
// Level 1's roller colours (assets/Levels/1.json: #9B51E0, #8BC34A).
const kLevel1Paints = [[0x9b, 0x51, 0xe0], [0x8b, 0xc3, 0x4a]];
// The consent dialog's privacy-policy button on a European first run, and the address it opens.
const kPrivacyButton = [122, 512];
const kPrivacyUrl = 'https://pellimor.example/privacy';
const kRemoteConfig = { TestGroup2: 'Interstitial_A30-5' };

// Records the page's vibrations and opened windows (window.open opens nothing here).
const recordDevice = () => {
  window.pellimorTest = { vibrations: [], opened: [] };
  const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
  navigator.vibrate = (pattern) => {
    window.pellimorTest.vibrations.push([].concat(pattern));
    if (vibrate) vibrate(pattern);
    return true;
  };
  window.open = (url, target, features) => {
    window.pellimorTest.opened.push([String(url), target, features]);
    return null;
  };
};
// Whether a line of source() passes `test` within `ms` milliseconds.
const waitForLine = async (source, test, ms) => {
  for (let i = 0; i < ms / 100 && !source().some(test); ++i) await new Promise((ok) => setTimeout(ok, 100));
  return source().some(test);
};

const failures = [];
const fail = (what) => { failures.push(what); console.log(`test-web: FAIL ${what}`); };
const step = (what) => console.log(`test-web: ${what}`);

const server = await serve(dist);
const configured = await serveWith(dist, { 'remote-config.json': JSON.stringify(kRemoteConfig) });
const browser = await launch();
let lines = [];
let missingSaves = 0;
try {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const context = await browser.newContext({ ...phone, locale: 'ja-JP' });
  await context.addInitScript(recordDevice);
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
  const hud = () => page.screenshot({ clip: { x: 120, y: 15, width: 160, height: 45 } });
  // The paths the data folder holds in IndexedDB.
  const storedKeys = () => page.evaluate(() => new Promise((ok) => {
    const open = indexedDB.open('/data');
    open.onerror = () => ok(null);
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onerror = () => ok(null);
      keys.onsuccess = () => ok(keys.result);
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
  await page.goto(`${server.url}?seed=1`, { waitUntil: 'load' });
  await started();
  if (!lines.includes('[info] Web page: language Japanese, region JP, online'))
    fail('the language and region did not come from the browser (ja-JP)');
  await page.waitForTimeout(4000);
  // No remote-config.json beside this page: the game runs as the desktop does without the option.
  if (!lines.some((l) => l.includes('fetch failed: no --remote-config file')))
    fail('a page without remote-config.json did not run without one');
  const first = await page.screenshot({ path: join(out, 'web-first.png') });
  const n = (await pixelStats(page, first)).colours;
  step(`first frame: ${n} colours`);
  if (n < 20) fail(`the canvas looks blank (${n} colours)`);
  const hudBefore = await hud();

  // 2. Level 1 by touch; each roller's paint shows on the shirt in the level's colour (a wrong channel or a
  // lost uniform would paint another colour and still count as drawn).
  await paint(kSlots[0]);
  const painted = await pixelStats(page, await shot('web-play.png'), kLevel1Paints);
  await paint(kSlots[1], 900);
  const cleared = await pixelStats(page, await shot('web-clear.png'), kLevel1Paints);
  step(`level 1 paints: ${painted.near.map((f) => (100 * f).toFixed(1)).join(' / ')} % after the first roll, ` +
       `${cleared.near.map((f) => (100 * f).toFixed(1)).join(' / ')} % at the clear`);
  if (painted.near[0] < 0.01) fail('the first roll did not paint the shirt in its colour');
  if (cleared.near.some((f) => f < 0.01)) fail('the clear does not show both paints in their colours');

  // Painting vibrated: light ticks, one short pulse each.
  const device = await page.evaluate(() => window.pellimorTest);
  step(`vibrations: ${device.vibrations.length}, the first ${JSON.stringify(device.vibrations[0])}`);
  if (!device.vibrations.some((p) => p.length === 1 && p[0] > 0 && p[0] <= 20))
    fail('painting did not vibrate');

  // 3. The level's analytics lines are in the console and the page's buffer, which downloads as events.jsonl;
  // then progress kept across a reload.
  await page.waitForTimeout(4000);
  // The level's end event (sent once the complete label is up).
  if (!await waitForLine(() => lines, (l) => l.includes('"event":"level_end"'), 10000))
    fail('no level_end event in the console');
  const [download, kept] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => {
    const n = window.pellimor.downloadEvents();
    return window.pellimor.events().slice(0, n);
  })]);
  const ends = kept.map((l) => JSON.parse(l)).filter((e) => e.event === 'level_end');
  step(`analytics: ${kept.length} lines kept, ${ends.length} level_end`);
  if (ends.length === 0 || typeof ends[0].t !== 'number' || ends[0].params.index !== 0)
    fail('no level_end event line in the page\'s buffer');
  if (!kept.every((l) => lines.includes(l))) fail('an analytics line did not reach the console');
  if (download.suggestedFilename() !== 'events.jsonl') fail(`the download is ${download.suggestedFilename()}`);
  if (readFileSync(await download.path(), 'utf8') !== kept.map((l) => `${l}\n`).join(''))
    fail('events.jsonl does not hold the buffer\'s lines');
  lines = [];
  await page.reload({ waitUntil: 'load' });
  await started();
  await page.waitForTimeout(4000);
  await shot('web-reloaded.png');
  const stored = await storedKeys();
  step(`IndexedDB holds ${stored ? stored.join(', ') : 'nothing'}`);
  if (!stored || !stored.includes('/data/savedata.bin')) fail('no save in IndexedDB');
  if (stored && stored.some((k) => k.startsWith('/data/analytics'))) fail('analytics written to IndexedDB');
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
  // Offline from here: the next interstitial, loaded once this one closes, fails for want of a network.
  await context.setOffline(true);
  if (!await waitForLine(() => lines, (l) => l === '[info] Web page: offline', 3000))
    fail('going offline was not noticed');
  await hand.tap(...kInterstitialClose);
  const closed = () => lines.some((l) => l.includes('HouseAds: Interstitial') && l.endsWith(' closed'));
  for (let i = 0; i < 50 && !closed(); ++i) await page.waitForTimeout(100);
  if (!closed()) fail('the tap on its close button did not close the interstitial');
  if (!await waitForLine(() => lines, (l) => /HouseAds: Interstitial .* failed to load \(offline/.test(l), 10000))
    fail('the interstitial loaded offline');
  await context.setOffline(false);
  if (!await waitForLine(() => lines, (l) => l === '[info] Web page: online', 3000))
    fail('coming back online was not noticed');
  await page.waitForTimeout(1500);
  await shot('web-after-interstitial.png');

  // The buffer keeps the last 5,000 lines, oldest first.
  const ring = await page.evaluate(() => {
    const log = console.log;
    console.log = () => {};
    try {
      for (let i = 0; i < 6000; ++i) Module.pellimorEvent(`{"n":${i}}`);
    } finally {
      console.log = log;
    }
    const e = window.pellimor.events();
    return [e.length, e[0], e[e.length - 1]];
  });
  if (ring.join() !== '5000,{"n":1000},{"n":5999}') fail(`the event buffer holds ${ring.join(' ')}`);
  await context.close();

  // 5. A European first run (de-DE) with a remote-config.json beside the page: the configuration's value in
  // the log, and the consent dialog's privacy button opening the policy in a new tab.
  const europe = await browser.newContext({ ...phone, locale: 'de-DE' });
  await europe.addInitScript(recordDevice);
  const eu = await europe.newPage();
  const euLines = [];
  eu.on('console', (m) => {
    euLines.push(m.text());
    if (/^\[(error|exception)\]/.test(m.text()) && !m.text().includes(kExpectedMissingSave))
      fail(`console (second page): ${m.text()}`);
  });
  eu.on('pageerror', (e) => fail(`page error (second page): ${e.message}`));
  await eu.goto(`${configured.url}?seed=1`, { waitUntil: 'load' });
  const [key, value] = Object.entries(kRemoteConfig)[0];
  if (!await waitForLine(() => euLines, (l) => l.includes(`\t${key} = ${value}`), 30000))
    fail('the value of remote-config.json is not in the log');
  // German is none of the game's languages (its texts are English).
  if (!euLines.includes('[info] Web page: language Unknown, region DE, online'))
    fail('the language and region did not come from the browser (de-DE)');
  await eu.waitForTimeout(3000);
  await eu.screenshot({ path: join(out, 'web-consent.png') });
  await (await finger(europe, eu)).tap(...kPrivacyButton);
  await eu.waitForTimeout(500);
  const opened = (await eu.evaluate(() => window.pellimorTest)).opened;
  step(`opened: ${JSON.stringify(opened)}`);
  if (!opened.some(([url, target]) => url === kPrivacyUrl && target === '_blank'))
    fail('the privacy button did not open the policy in a new tab');
} finally {
  await browser.close();
  server.stop();
  configured.stop();
}
step(`${failures.length} failure(s)`);
process.exit(failures.length === 0 ? 0 : 1);
