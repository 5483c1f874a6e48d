// The web page's faults, each provoked in headless Chromium on an emulated phone (390 x 844, touch):
//   node web/test-web-faults.mjs [--dist build/web/dist] [--out build/web]
//  audio    sound waits for the first touch without an error; the audio stops while the page is hidden and
//           comes back when it is shown again, or on the next gesture where the browser refuses it then;
//  touches  fingers with a phone's large ids paint, a second finger during a drag leaves the stroke whole,
//           four fingers down and lifted out of order leave the next touch the game's pointer, and a touch
//           the browser cancels ends the drag without a stroke;
//  frames   no long gap between animation frames while playing, and nothing blocking in the web sources;
//  saves    a page closed at once or soon after a level's save reopens on the old level or the new one,
//           never on a broken file; a write-back the browser aborts is tried again;
//  storage  without IndexedDB (none, or refused) the game plays, warns once and the page says so.
// The touch page (device scale 3) runs beside the save and storage pages (scale 1). Fails on an [error] or
// [exception] console line (but a first load's missing save), a console error or an uncaught page error.
// Pictures of the touch page go to --out.
//
// Index of this file:
// [SECTION] Settings
// [SECTION] Page helpers
// [SECTION] Audio, touches and frames
// [SECTION] No blocking wait
// [SECTION] Saves
// [SECTION] Without storage
// [SECTION] Run
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { commandLine, launch, pixelStats, serve } from './harness.mjs';

// [SECTION] Settings

const option = commandLine(process.argv.slice(2));
const dist = resolve(option('--dist', 'build/web/dist'));
const out = resolve(option('--out', 'build/web'));
mkdirSync(out, { recursive: true });
const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');

const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kSmallPhone = { ...kPhone, deviceScaleFactor: 1 };
// Level 1 on this phone (CSS pixels): the two tape slots, each roller above its slot, a stroke up the shirt,
// the progress gauge under the level's title, and four fingers' places away from the game's controls.
const kSlots = [[132, 686], [257, 686]];
const kRollerLift = 55;
const kStroke = { x: 195, from: 712, to: 240 };
const kGauge = { x: 125, y: 64, width: 140, height: 13 };
const kCorners = [[40, 170], [350, 170], [40, 700], [350, 700]];
// Browser touch ids as a phone's browser gives them: large, not from 0.
const kFingerIds = [1000000007, 1999999999, 1234567890, 2000000011];
// A frame gap this long is a frozen tab (SwiftShader draws on the CPU: the longest gaps of a run are 130 to
// 340 ms on this machine's 15 cores and up to about 1.1 s on two, beside the browser's other processes). A
// sleep or a synchronous read on the frame loop freezes for longer; the static check finds them in the code.
const kFrameGapBudgetMs = 3000;
const kMissingSave = 'cannot read "/data/savedata.bin"';

const failures = [];
const fail = (what) => { failures.push(what); console.log(`test-web-faults: FAIL ${what}`); };
const check = (ok, what) => { if (!ok) fail(what); return ok; };
const step = (what) => console.log(`test-web-faults: ${what}`);

// [SECTION] Page helpers

// The page's view of itself, installed before its scripts: animation-frame gaps and long tasks while
// measuring, the audio contexts' states, and the page's visibility under the test's control (headless
// Chromium never hides a page, so the test sets what document.hidden says and sends the event).
function probe() {
  let last = 0, measuring = false, maxGap = 0, frames = 0, longTotal = 0, longMax = 0, hidden = false;
  const tick = (t) => {
    ++frames;
    if (measuring && last) maxGap = Math.max(maxGap, t - last);
    last = t;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  try {
    new PerformanceObserver((list) => {
      if (!measuring) return;
      for (const e of list.getEntries()) { longTotal += e.duration; longMax = Math.max(longMax, e.duration); }
    }).observe({ type: 'longtask' });
  } catch { /* no long-task timing in this browser */ }
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                       get: () => (hidden ? 'hidden' : 'visible') });
  window.faultProbe = {
    measure() { measuring = true; last = 0; maxGap = longTotal = longMax = 0; },
    frames: () => frames,
    timing: () => ({ maxGap, longTotal, longMax }),
    audio: () => (typeof AL !== 'undefined' && AL.contexts
      ? Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state) : []),
    setHidden(h) { hidden = h; document.dispatchEvent(new Event('visibilitychange')); },
    // While refused, the audio contexts' resume() fails as a browser without a gesture allowance fails it.
    refuseResume(on) {
      const proto = AudioContext.prototype;
      if (on && !proto.realResume) {
        proto.realResume = proto.resume;
        proto.resume = () => Promise.reject(new DOMException('resume refused', 'NotAllowedError'));
      } else if (!on && proto.realResume) {
        proto.resume = proto.realResume;
        delete proto.realResume;
      }
    },
  };
}

// What the browser itself reports as errors and the test lets through: no remote-config.json beside the page
// (no configuration), and vibration asked for before the page's first tap (the autoplay pages play without one).
function expectedBrowserError(m) {
  return m.location().url.endsWith('/remote-config.json') || m.text().startsWith('Blocked call to navigator.vibrate');
}

// A page of the game in `context`, its console watched. fresh: the context's first page, whose missing save
// is expected.
async function open(context, query, { fresh = false } = {}) {
  const page = await context.newPage();
  const lines = [];
  let missingSaves = 0;
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (/^\[(error|exception)\]/.test(text)) {
      if (fresh && text.includes(kMissingSave) && missingSaves++ === 0) return;
      fail(`console (${query}): ${text}`);
    } else if (m.type() === 'error' && !expectedBrowserError(m)) {
      fail(`console error (${query}): ${text}`);
    }
  });
  page.on('pageerror', (e) => fail(`page error (${query}): ${e.message}`));
  await page.goto(`${server.url}?${query}`, { waitUntil: 'load' });
  const started = await waitFor(() => lines.some((l) => l.includes('Web page: canvas')), 60000);
  check(started, `the page never started (${query})`);
  return { page, lines, started };
}

async function waitFor(test, ms, every = 50) {
  for (const end = Date.now() + ms; Date.now() < end; await new Promise((ok) => setTimeout(ok, every)))
    if (await test()) return true;
  return await test();
}

// Fingers on the page through the DevTools protocol, each by its browser id; several may be down at once.
// (This Chromium's touchEnd lifts the points it lists, the others stay down.)
async function fingers(context, page) {
  const cdp = await context.newCDPSession(page);
  const down = new Map();
  const points = () => [...down].map(([id, [x, y]]) => ({ id, x, y }));
  const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  const hand = {
    async down(id, x, y) { down.set(id, [x, y]); await send('touchStart', points()); },
    async move(id, x, y) { down.set(id, [x, y]); await send('touchMove', points()); },
    async up(id) {
      const [x, y] = down.get(id);
      down.delete(id);
      await send('touchEnd', [{ id, x, y }]);
    },
    async cancel() { down.clear(); await send('touchCancel', []); },
    async tap(x, y, id = kFingerIds[0]) {
      await hand.down(id, x, y);
      await page.waitForTimeout(60);
      await hand.up(id);
    },
    // Rolls up the shirt; `during(i)` runs after each of the 24 moves, `lift` false leaves the finger down.
    async stroke(id, during = async () => {}, lift = true) {
      await hand.down(id, kStroke.x, kStroke.from);
      for (let i = 1; i <= 24; ++i) {
        await page.waitForTimeout(30);
        await hand.move(id, kStroke.x, kStroke.from + ((kStroke.to - kStroke.from) * i) / 24);
        await during(i);
      }
      if (lift) await hand.up(id);
    },
  };
  return hand;
}

// How much of the level's progress gauge is filled: the share of green in a screenshot of it.
async function gaugeFill(page) {
  return (await pixelStats(page, await page.screenshot({ clip: kGauge }))).green;
}

// [SECTION] Audio, touches and frames

// [audio, touches, frames] One level-1 page where sound needs a gesture.
async function audioTouchesAndFrames(browser) {
  const context = await browser.newContext(kPhone);
  await context.addInitScript(probe);
  const { page, lines } = await open(context, 'lang=en&seed=1', { fresh: true });
  const audio = () => page.evaluate(() => window.faultProbe.audio());
  const allAre = (states, s) => states.length > 0 && states.every((x) => x === s);
  const shot = (name) => page.screenshot({ path: join(out, name) });
  await page.waitForTimeout(500);

  // Before any touch the browser holds the sound back; the game plays on silently.
  const frames = () => page.evaluate(() => window.faultProbe.frames());
  const framesBefore = await frames();
  const since = Date.now();
  // (Five frames: a two-core machine draws this phone's screen at a few frames a second under SwiftShader.)
  const drawing = await waitFor(async () => (await frames()) >= framesBefore + 5, 15000);
  const blocked = await audio();
  step(`before a touch: audio ${blocked.join(', ') || 'none'}, 5 frames in ${Date.now() - since} ms`);
  check(allAre(blocked, 'suspended'), `audio before the first touch: ${blocked.join(', ') || 'no context'}`);
  check(drawing, 'the page stopped drawing with sound blocked');

  // The first touch starts the audio; a phone's finger ids paint layer 1 with a second finger down and up
  // during the stroke. The stroke also spans the game's switch of render resolution (it picks one from its
  // first frames' times): most of the roll before it, the rest after, so a drag that lost its place at the
  // switch would fall short.
  const hand = await fingers(context, page);
  const [a, b] = kFingerIds;
  await page.evaluate(() => window.faultProbe.measure());  // frame gaps from the first touch on
  await hand.tap(...kSlots[0]);
  check(await waitFor(async () => allAre(await audio(), 'running'), 2000),
        `audio after the first touch: ${(await audio()).join(', ')}`);
  await page.waitForTimeout(1200);
  await hand.tap(kSlots[0][0], kSlots[0][1] - kRollerLift);
  await page.waitForTimeout(800);
  const empty = await gaugeFill(page);
  const switched = () => lines.findIndex((l) => l.includes('ExecuteSetResolution'));
  const before = switched() >= 0;
  // A roll takes 390 to 405 CSS pixels of upward drag here: 340 before the switch, 130 after.
  const x = kStroke.x, y0 = kStroke.from, y1 = y0 - 340, y2 = y1 - 130;
  await hand.down(a, x, y0);
  for (let i = 1; i <= 12; ++i) {
    await page.waitForTimeout(30);
    await hand.move(a, x, y0 + ((y1 - y0) * i) / 12);
    if (i === 4) await hand.down(b, 300, 500);
    if (i === 8) await hand.move(b, 310, 480);
  }
  await hand.up(b);
  // Small moves on the spot until the switch.
  for (let i = 0; i < 300 && switched() < 0; ++i) {
    await page.waitForTimeout(50);
    await hand.move(a, x, y1 - (i % 2) * 4);
  }
  const resized = switched() >= 0 && !before ? (lines[switched() + 1] || '').replace(/^\[info\]\s*/, '') : 'none';
  for (let i = 1; i <= 6; ++i) {
    await page.waitForTimeout(30);
    await hand.move(a, x, y1 + ((y2 - y1) * i) / 6);
  }
  await hand.up(a);
  await page.waitForTimeout(2500);
  await shot('web-faults-two-fingers.png');
  const half = await gaugeFill(page);
  step(`gauge: ${empty.toFixed(3)} before, ${half.toFixed(3)} after a stroke with a second finger ` +
       `across the resolution switch (${resized})`);
  check(half > empty + 0.1, 'the stroke with a second finger down, across the resolution switch, made no layer');

  // Four fingers down, lifted in another order: the next single finger is the game's pointer again.
  for (let i = 0; i < 4; ++i) await hand.down(kFingerIds[i], ...kCorners[i]);
  await page.waitForTimeout(600);
  for (const i of [2, 0, 3, 1]) await hand.up(kFingerIds[i]);
  await page.waitForTimeout(600);

  // Layer 2 rolled to the end, then the browser cancels the touch: no stroke, and the level waits on.
  await hand.tap(...kSlots[1], kFingerIds[3]);
  await page.waitForTimeout(1200);
  await hand.tap(kSlots[1][0], kSlots[1][1] - kRollerLift, kFingerIds[3]);
  await page.waitForTimeout(800);
  await hand.stroke(kFingerIds[2], async () => {}, false);
  await page.waitForTimeout(300);
  await hand.cancel();
  await page.waitForTimeout(2500);
  await shot('web-faults-canceled.png');
  const canceled = await gaugeFill(page);
  step(`gauge after a canceled stroke: ${canceled.toFixed(3)}`);
  check(Math.abs(canceled - half) < 0.05, `a canceled touch painted a layer (gauge ${canceled.toFixed(3)})`);

  // Hidden, the page is silent; shown again, the sound comes back without a gesture (this page had one).
  await page.evaluate(() => window.faultProbe.setHidden(true));
  const hiddenStates = await waitFor(async () => allAre(await audio(), 'suspended'), 2000);
  check(hiddenStates, `audio while hidden: ${(await audio()).join(', ')}`);
  await page.evaluate(() => window.faultProbe.setHidden(false));
  check(await waitFor(async () => allAre(await audio(), 'running'), 2000),
        `audio after the page is shown again: ${(await audio()).join(', ')}`);
  // A browser that refuses to resume it then: no error, and the next gesture brings it back. That gesture's
  // lift is the real one the rolled layer waits for: it completes the layer and the level.
  await page.evaluate(() => { window.faultProbe.refuseResume(true); window.faultProbe.setHidden(true); });
  await page.waitForTimeout(300);
  await page.evaluate(() => window.faultProbe.setHidden(false));
  await page.waitForTimeout(500);
  const refused = await audio();
  check(allAre(refused, 'suspended'), `audio while the browser refuses it: ${refused.join(', ')}`);
  await page.evaluate(() => window.faultProbe.refuseResume(false));
  await hand.tap(195, 150);
  check(await waitFor(async () => allAre(await audio(), 'running'), 2000),
        `audio after the next gesture: ${(await audio()).join(', ')}`);
  step(`audio: blocked ${blocked.join(', ')}, hidden ${hiddenStates ? 'suspended' : '?'}, ` +
       `refused ${refused.join(', ')}, then running`);
  // (Also the proof that the finger after the four rolled layer 2 to its end.)
  check(await waitFor(async () => (await gaugeFill(page)) > half + 0.1, 3000, 100),
        'the lift after the canceled touch did not complete the layer');
  await shot('web-faults-after-cancel.png');

  const t = await page.evaluate(() => window.faultProbe.timing());
  step(`frames while playing: longest gap ${t.maxGap.toFixed(0)} ms (budget ${kFrameGapBudgetMs}), ` +
       `long tasks ${t.longTotal.toFixed(0)} ms in all, longest ${t.longMax.toFixed(0)} ms`);
  check(t.maxGap > 0 && t.maxGap <= kFrameGapBudgetMs, `a ${t.maxGap.toFixed(0)} ms gap between frames`);
  check(t.longMax <= kFrameGapBudgetMs, `a ${t.longMax.toFixed(0)} ms long task`);
  await context.close();
}

// [SECTION] No blocking wait

// [frames] The sources built into the page, and the program linked from them, have no blocking wait.
function staticBlockingCheck() {
  const build = dirname(dist);
  const commands = join(build, 'compile_commands.json');
  if (!check(existsSync(commands), `no ${commands} beside the page`)) return;
  const sources = new Set(JSON.parse(readFileSync(commands, 'utf8')).map((c) => resolve(c.directory, c.file))
    .filter((f) => f.startsWith(repo + '/')));
  // The headers beside them (inline code), the page's own script and page, and the link settings.
  for (const folder of new Set([...sources].map((f) => dirname(f))))
    for (const name of readdirSync(folder)) if (name.endsWith('.h')) sources.add(join(folder, name));
  for (const f of ['web/pre.js', 'web/index.html', 'cmake/WebBuild.cmake']) sources.add(join(repo, f));
  const blocking = [
    [/\bemscripten_sleep\s*\(|\bemscripten_wget\s*\(|ASYNCIFY/, 'a wait that needs Asyncify'],
    [/\bsleep_(for|until)\s*\(|\b(u|nano)?sleep\s*\(|\bSDL_Delay\s*\(/, 'a sleep'],
    [/\.open\s*\([^)]*,\s*false\s*\)/, 'a synchronous request'],
    [/\bAtomics\.wait\s*\(/, 'a blocking atomic wait'],
    [/while\s*\([^)]*(emscripten_get_now|performance\.now|Date\.now|clock::now)\s*\(/, 'a busy wait'],
  ];
  let found = 0;
  for (const file of sources) {
    readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
      for (const [pattern, what] of blocking) {
        if (pattern.test(line)) {
          ++found;
          fail(`${what} in ${file.slice(repo.length + 1)}:${i + 1}: ${line.trim()}`);
        }
      }
    });
  }
  // What the linker kept: no sleeping function in the program (its symbol map lies beside dist/).
  const symbols = join(build, 'pellimor.js.symbols');
  const linked = existsSync(symbols) ? readFileSync(symbols, 'utf8').split('\n') : [];
  for (const s of linked.filter((l) => /sleep|Asyncify|FramePacer/i.test(l))) {
    ++found;
    fail(`the page's program links ${s}`);
  }
  step(`static check: ${sources.size} web sources, ${linked.length} linked functions, ${found} blocking wait(s)`);
}

// [SECTION] Saves

// [saves] Pages of one browser profile, each clearing a level by autoplay and closed `delay` ms after the
// level's save; each next page must come back on the level before that save or after it. The first page
// stays long enough for its save to be kept, so that every later close has a save to fall back on, and the
// page after it must find the new level.
async function savesAcrossClosedPages(browser, delays) {
  const context = await browser.newContext(kSmallPhone);
  const from = (lines) => {
    const l = lines.find((x) => x.startsWith('[info] autoplay: playing'));
    const m = l && /from level index (\d+)/.exec(l);
    return m ? Number(m[1]) : null;
  };
  let expected = null;  // [old, new] level indexes of the last save
  const seen = [];
  for (let round = 0; round <= delays.length; ++round) {
    const query = `lang=en&seed=${round + 1}&autoplay=1`;
    const { page, lines } = await open(context, query, { fresh: round === 0 });
    await waitFor(() => from(lines) !== null, 5000);
    const index = from(lines);
    if (expected) {
      seen.push(index === expected[1] ? 'new' : index === expected[0] ? 'old' : `${index}?`);
      check(expected.includes(index), `after a close ${delays[round - 1]} ms after a save the game came back ` +
                                     `at level index ${index}, not ${expected.join(' or ')}`);
      check(!lines.some((l) => /corrupt/i.test(l)), `the reopened page found a broken file: ${
        lines.find((l) => /corrupt/i.test(l))}`);
    }
    const kept = await storedKeys(page);
    const strays = kept.filter((k) => /\.tmp-|\.corrupt/.test(k));
    check(strays.length === 0, `IndexedDB holds ${strays.join(', ')}`);
    if (round === delays.length) { await page.close(); break; }
    const done = () => lines.find((l) => l.includes('autoplay: level 1/1 done'));
    if (!check(await waitFor(done, 60000, 10), `autoplay did not clear a level (${query})`)) break;
    await page.waitForTimeout(delays[round]);
    await page.close();
    const m = /last level index (\d+)/.exec(done());
    expected = [index, m ? Number(m[1]) : NaN];
  }
  step(`saves: pages closed ${delays.join(', ')} ms after a save came back on the ${seen.join(', ')} level`);
  check(seen[0] === 'new', `a save ${delays[0]} ms before the close was lost`);
  await context.close();
}

// [saves] A write-back whose transaction the browser aborts (storage full, a page in the background) is
// tried again: the level's save still reaches IndexedDB.
async function saveAfterAnAbortedWriteBack(browser) {
  const context = await browser.newContext(kSmallPhone);
  await context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    let first = true;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      if (first) {
        first = false;
        const transaction = this.transaction;
        setTimeout(() => transaction.abort(), 0);
      }
      return request;
    };
  });
  const { page, lines } = await open(context, 'lang=en&seed=1&autoplay=1', { fresh: true });
  check(await waitFor(() => lines.some((l) => l.includes('autoplay: level 1/1 done')), 60000, 100),
        'autoplay did not clear a level (aborted write-back)');
  const kept = await waitFor(async () => (await storedKeys(page)).includes('/data/savedata.bin'), 8000, 250);
  step(`aborted write-back: ${kept ? 'the save reached IndexedDB after all' : 'the save never reached IndexedDB'}`);
  check(kept, 'after one aborted write-back the level\'s save never reached IndexedDB');
  await context.close();
}

// The files the page's IndexedDB holds.
function storedKeys(page) {
  return page.evaluate(() => new Promise((ok) => {
    const req = indexedDB.open('/data');
    req.onerror = () => ok([]);
    req.onsuccess = () => {
      const keys = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => { ok(keys.result); req.result.close(); };
      keys.onerror = () => ok([]);
    };
  }));
}

// [SECTION] Without storage

// [storage] IndexedDB missing, or refused as private windows refuse it: the game plays on in memory.
async function withoutStorage(browser) {
  const cases = [
    { name: 'missing', play: false,
      init: () => Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined }) },
    { name: 'refused', play: true,
      init: () => {
        IDBFactory.prototype.open = function () {
          const request = { error: new DOMException('refused', 'InvalidStateError') };
          setTimeout(() => request.onerror && request.onerror({ target: request, preventDefault() {} }), 0);
          return request;
        };
      } },
  ];
  await Promise.all(cases.map(async (c) => {
    const context = await browser.newContext(kSmallPhone);
    await context.addInitScript(c.init);
    const query = `lang=en&seed=1${c.play ? '&autoplay=1' : ''}`;
    const { page, lines } = await open(context, query, { fresh: true });
    const notice = await page.evaluate(() => {
      const n = document.getElementById('notice');
      return getComputedStyle(n).display !== 'none' ? n.textContent : '';
    });
    check(/not kept/.test(notice), `IndexedDB ${c.name}: the page does not say progress is not kept`);
    check(lines.some((l) => l.includes('Web page: canvas') && l.includes('(memory only)')),
          `IndexedDB ${c.name}: the data folder is not reported as memory only`);
    if (c.play)
      check(await waitFor(() => lines.some((l) => l.includes('autoplay: level 1/1 done')), 60000, 100),
            `IndexedDB ${c.name}: the game did not play a level`);
    else
      await page.waitForTimeout(1500);
    const warnings = lines.filter((l) => /IndexedDB|not kept/i.test(l) && !l.startsWith('[info]'));
    step(`IndexedDB ${c.name}: ${warnings.length} warning(s): ${warnings.join(' | ')}`);
    check(warnings.length === 1, `IndexedDB ${c.name}: ${warnings.length} warnings, not one`);
    await context.close();
  }));
}

// [SECTION] Run

const server = await serve(dist);
const started = Date.now();
const timed = async (name, run) => {
  const t = Date.now();
  await run();
  step(`${name}: ${((Date.now() - t) / 1000).toFixed(1)} s`);
};
const browser = await launch({ soundNeedsGesture: true });
try {
  await timed('static check', async () => staticBlockingCheck());
  // The other pages start once the touch page has started, which then counts its frames.
  const later = (ms, run) => new Promise((ok) => setTimeout(ok, ms)).then(run);
  await Promise.all([
    timed('audio, touches and frames', () => audioTouchesAndFrames(browser)),
    later(2500, () => timed('saves', () => Promise.all([savesAcrossClosedPages(browser, [1500, 0, 100]),
                                                        savesAcrossClosedPages(browser, [1500, 20, 400]),
                                                        saveAfterAnAbortedWriteBack(browser)]))),
    later(2500, () => timed('storage', () => withoutStorage(browser))),
  ]);
} finally {
  await browser.close();
  server.stop();
}
step(`${failures.length} failure(s) in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failures.length === 0 ? 0 : 1);
