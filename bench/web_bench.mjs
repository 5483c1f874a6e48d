// The web page's figures, each beside its goal (bench/web.sh runs it after building both sides):
//   - the bundle: dist/ in all and each file gzip -9'd (what a server or an ad network's zip sends);
//   - page load to the first frame the game draws, in headless Chromium (software WebGL through
//     SwiftShader): navigation start to the end of the first animation-frame callback that issues a draw
//     call, the median of a few loads with a cold cache (a fresh browser context: no HTTP cache, no
//     IndexedDB) and with a warm one (the same context navigated again);
//   - a frame's time in the page against the same frames natively: level 1 autoplayed with the same seed and
//     options on both sides. The page: each animation-frame callback timed (the game's frame in WebAssembly
//     and its WebGL calls as far as the page's thread goes; the GPU process's work is not in it), and its part
//     before the first WebGL call. The desktop: bench/web_frame_reference on the release build, GameRun's frame
//     on the thread's CPU clock, drawn every frame with Mesa's no-op driver (GALLIUM_NOOP: the GL calls made,
//     nothing rasterised), not drawn, and drawn by llvmpipe.
// It also counts the WebGL calls that wait for the GPU process (getError, readPixels, finish, …) per frame.
// usage: node bench/web_bench.mjs [--dist build/web/dist] [--desktop build/release] [--loads 5]
//                                 [--report FILE.md]
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, relative, resolve, sep } from 'node:path';
import { createServer } from 'node:http';
import { commandLine, launch } from '../web/harness.mjs';

const option = commandLine(process.argv.slice(2));
const dist = resolve(option('--dist', 'build/web/dist'));
const desktop = resolve(option('--desktop', 'build/release'));
const loads = Number(option('--loads', '5'));
const reportFile = option('--report', '');

const kBundleGoalMb = 5;
const kCompressedGoalMb = 2;
const kFirstFrameGoalS = 2;
// The run both sides time: level 1 by the built-in player, fixed seed, language and region (no consent).
const kRun = { autoplay: '1', seed: '1', lang: 'en', region: 'US' };
const kLevelDone = 'autoplay: level 1/1 done';
// The loads: the same options without the player.
const kStart = { seed: kRun.seed, lang: kRun.lang, region: kRun.region };
// The phone of make test-web.
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const rows = [];
let failed = false;
const figure = (name, value, goal, met) => {
  const verdict = met === undefined ? '' : met ? 'MET' : 'NOT MET';
  if (met === false) failed = true;
  console.log(`${name}: ${value}${goal ? `   goal ${goal}` : ''}${verdict ? `   ${verdict}` : ''}`);
  rows.push(`| ${name} | ${value} | ${goal || 'reported, no goal'} | ${met === false ? '**NOT MET**' : verdict} |`);
};
const mb = (bytes) => bytes / 1e6;
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (v, p) => {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.round(p * (s.length - 1)))];
};
const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;

// ---- The bundle.
function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true })
    .flatMap((e) => (e.isDirectory() ? filesUnder(join(dir, e.name)) : [join(dir, e.name)]));
}
const files = filesUnder(dist).map((path) => {
  const bytes = readFileSync(path);
  return { name: relative(dist, path), size: bytes.length,
           gz: execFileSync('gzip', ['-9', '-c', '-n', path], { maxBuffer: 1 << 30 }).length };
});
if (files.length === 0) throw new Error(`nothing in ${dist} (make web first)`);
const bundle = files.reduce((a, f) => a + f.size, 0);
const gzTotal = files.reduce((a, f) => a + f.gz, 0);
const each = (key) => files.map((f) => `${f.name} ${mb(f[key]).toFixed(3)}`).join(', ');
figure('web bundle, dist/ in all (fonts included)', `${mb(bundle).toFixed(2)} MB (${each('size')})`,
       `<= ${kBundleGoalMb} MB`, mb(bundle) <= kBundleGoalMb);
figure('web bundle, each file gzip -9', `${mb(gzTotal).toFixed(2)} MB (${each('gz')})`,
       `<= ${kCompressedGoalMb} MB`, mb(gzTotal) <= kCompressedGoalMb);

// ---- The page in the browser. The init script wraps requestAnimationFrame (each callback timed, and whether
// it drew) and counts the WebGL calls that wait for the GPU process.
const probe = () => {
  const bench = { firstDrawn: null, firstLine: null, recording: false, frames: [], updates: [], stamps: [],
                  waits: {}, waitFrames: 0, draws: 0 };
  window.pellimorBench = bench;
  // The program's first line on the console: main() is running.
  const log = console.log;
  console.log = (...a) => {
    if (bench.firstLine === null) bench.firstLine = performance.now();
    return log.apply(console, a);
  };
  let frameStart = null;
  let firstCall = null;
  let waited = false;
  const gl = WebGL2RenderingContext.prototype;
  const draws = new Set(['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced',
                         'drawRangeElements']);
  // Calls that wait for the GPU process's answer.
  const waits = new Set(['finish', 'readPixels', 'getError', 'getBufferSubData', 'clientWaitSync',
                         'getQueryParameter', 'getSyncParameter', 'checkFramebufferStatus', 'getShaderParameter',
                         'getProgramParameter', 'getActiveUniform', 'getUniformLocation', 'getShaderInfoLog',
                         'getProgramInfoLog', 'getParameter']);
  for (const name of Object.getOwnPropertyNames(gl)) {
    const d = Object.getOwnPropertyDescriptor(gl, name);
    if (name === 'constructor' || typeof d.value !== 'function') continue;
    const f = d.value;
    const isDraw = draws.has(name), isWait = waits.has(name);
    gl[name] = function (...a) {
      if (frameStart !== null && firstCall === null) firstCall = performance.now();
      if (isDraw) ++bench.draws;
      if (isWait && bench.recording) {
        bench.waits[name] = (bench.waits[name] || 0) + 1;
        waited = true;
      }
      return f.apply(this, a);
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((stamp) => {
    const drawsBefore = bench.draws;
    frameStart = performance.now();
    firstCall = null;
    waited = false;
    try {
      callback(stamp);
    } finally {
      const end = performance.now();
      if (bench.draws > drawsBefore && bench.firstDrawn === null) bench.firstDrawn = end;
      if (bench.recording) {
        bench.frames.push(end - frameStart);
        bench.updates.push((firstCall === null ? end : firstCall) - frameStart);
        bench.stamps.push(frameStart);
        if (waited) ++bench.waitFrames;
      }
      frameStart = null;
    }
  });
};

// dist/ over HTTP on a free local port, cross-origin isolated (COOP and COEP) so that the page's clock reads
// to 5 µs rather than 100 µs.
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.json': 'application/json' };
function serve(root) {
  const server = createServer((req, res) => {
    let path = null;
    try {
      path = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.endsWith(sep) ? join(path, 'index.html') : path;
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                         'Cross-Origin-Opener-Policy': 'same-origin',
                         'Cross-Origin-Embedder-Policy': 'require-corp',
                         'Last-Modified': statSync(file).mtime.toUTCString() });
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok({
    url: `http://127.0.0.1:${server.address().port}/index.html`,
    stop: () => server.close(),
  })));
}

const server = await serve(dist);
const browser = await launch();
const query = (o) => `${server.url}?${new URLSearchParams(o)}`;
const errors = [];
const watch = (page, lines) => {
  page.on('console', (m) => {
    const text = m.text();
    if (lines) lines.push(text);
    if (/^\[(error|exception)\]/.test(text) && !text.includes('cannot read "/data/savedata.bin"')) errors.push(text);
  });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
};
// Navigates and returns the milliseconds from navigation start to the first drawn frame, and when the
// downloads ended.
const load = async (page, url) => {
  await page.goto(url, { waitUntil: 'commit' });
  const first = await page.waitForFunction(() => window.pellimorBench && window.pellimorBench.firstDrawn,
                                           null, { timeout: 60000, polling: 20 });
  const ms = await first.jsonValue();
  const { downloads, main } = await page.evaluate(() => ({
    downloads: Math.max(0, ...performance.getEntriesByType('resource')
                                .filter((e) => /pellimor\.(data|wasm|js)$/.test(e.name)).map((e) => e.responseEnd)),
    main: window.pellimorBench.firstLine,
  }));
  return { ms, downloads, main };
};
const at = (v, key) => `${(median(v.map((x) => x[key])) / 1e3).toFixed(2)} s`;
const summary = (v) => `${at(v, 'ms')} (median of ${v.length}; downloads done at ${at(v, 'downloads')}, ` +
                       `main() running at ${at(v, 'main')})`;

let page = null;
try {
  // Cold: every load in a fresh context.
  const cold = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext(kPhone);
    await context.addInitScript(probe);
    const p = await context.newPage();
    watch(p);
    cold.push(await load(p, query(kStart)));
    await context.close();
  }
  const coldS = median(cold.map((x) => x.ms)) / 1e3;
  figure('web page load to first frame drawn, headless Chromium, cold cache', summary(cold),
         `<= ${kFirstFrameGoalS} s`, coldS <= kFirstFrameGoalS);
  // Warm: one context, one load to fill its cache and data folder, then the timed loads.
  const context = await browser.newContext(kPhone);
  await context.addInitScript(probe);
  page = await context.newPage();
  watch(page);
  await load(page, query(kStart));
  await page.waitForTimeout(1000);
  const warm = [];
  for (let i = 0; i < loads; ++i) warm.push(await load(page, query(kStart)));
  const warmS = median(warm.map((x) => x.ms)) / 1e3;
  figure('web page load to first frame drawn, headless Chromium, warm cache', summary(warm),
         `<= ${kFirstFrameGoalS} s`, warmS <= kFirstFrameGoalS);
  await context.close();
  page = null;
} catch (e) {
  await browser.close();
  server.stop();
  throw e;
}

// ---- A frame's time: level 1 autoplayed in the page, every frame from the first drawn one to the level's end;
// again without sound (no Web Audio: the game plays silently), to show what the page's OpenAL costs.
const playLevel = async (silent) => {
  const lines = [];
  const context = await browser.newContext(kPhone);
  await context.addInitScript(probe);
  if (silent) await context.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  page = await context.newPage();
  watch(page, lines);
  await page.goto(query(kRun), { waitUntil: 'commit' });
  await page.waitForFunction(() => {
    const b = window.pellimorBench;
    if (b && b.firstDrawn !== null) b.recording = true;
    return b && b.recording;
  }, null, { timeout: 60000, polling: 'raf' });
  for (let i = 0; i < 1200 && !lines.some((l) => l.includes(kLevelDone)); ++i) await page.waitForTimeout(100);
  if (!lines.some((l) => l.includes(kLevelDone))) throw new Error('the page\'s player did not clear level 1');
  const got = await page.evaluate(() => {
    const b = window.pellimorBench;
    b.recording = false;
    return { frames: b.frames, updates: b.updates, stamps: b.stamps, waits: b.waits, waitFrames: b.waitFrames,
             isolated: window.crossOriginIsolated };
  });
  got.audio = (lines.find((l) => /Audio: /.test(l)) || 'no Audio line').replace(/^\[\w+\] /, '');
  await context.close();
  return got;
};
let web = null;
let silent = null;
try {
  web = await playLevel(false);
  silent = await playLevel(true);
} finally {
  await browser.close();
  server.stop();
}

// The desktop's frames: the same run, three times each way; the run with the median mean.
const reference = join(desktop, 'bench', 'web_frame_reference');
// drawn: false (nothing drawn, as pellimor --headless), 'noop' (every frame's GL calls made and discarded by
// Mesa's no-op driver: the page's side of WebGL without its GPU process) or 'llvmpipe' (rasterised).
const nativeRun = (drawn, sound = true) => {
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const data = mkdtempSync(join(tmpdir(), 'web-bench-'));
    try {
      const args = [...(drawn ? ['--drawn'] : []), ...(sound ? ['--audio'] : []), '--headless', '--data-dir', data,
                    ...Object.entries(kRun).flatMap(([k, v]) => [`--${k}`, v])];
      const out = execFileSync(reference, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
                                                  env: { ...process.env, ALSOFT_DRIVERS: 'null',
                                                         ...(drawn === 'noop' ? { GALLIUM_NOOP: '1' } : {}) } });
      const m = /web frame reference: (\d+) frames .*thread CPU mean ([\d.]+) ms, median ([\d.]+) ms, p95 ([\d.]+)/
        .exec(out);
      if (!m) throw new Error(`web_frame_reference printed no figures:\n${out}`);
      runs.push({ frames: Number(m[1]), mean: Number(m[2]), median: Number(m[3]), p95: Number(m[4]) });
    } finally {
      rmSync(data, { recursive: true, force: true });
    }
  }
  runs.sort((x, y) => x.mean - y.mean);
  return runs[1];
};
const noop = nativeRun('noop');
const drawn = nativeRun('llvmpipe');
const undrawn = nativeRun(false);
const undrawnSilent = nativeRun(false, false);

const ms = (x) => `${x.toFixed(3)} ms`;
const stats = (v) => ({ mean: mean(v), median: median(v), p95: percentile(v, 0.95), frames: v.length });
const line = (x) => `mean ${ms(x.mean)}, median ${ms(x.median)}, p95 ${ms(x.p95)} over ${x.frames} frames`;
const whole = stats(web.frames);
const update = stats(web.updates);
const seconds = (web.stamps[web.stamps.length - 1] - web.stamps[0]) / 1e3;
const clock = web.isolated ? '5 µs clock' : '100 µs clock';
figure('web frame, level 1 autoplayed (seed 1): the whole animation-frame callback, headless Chromium',
       `${line(whole)} (${(web.frames.length / seconds).toFixed(0)} frames a second; ${clock})`);
figure('web frame, its part before its first WebGL call (the update phases, and the first camera\'s draw list ' +
       'where the device has no state to set first)', line(update));
const silentWhole = stats(silent.frames);
const silentUpdate = stats(silent.updates);
figure('the same without sound (no Web Audio), whole callback', `${line(silentWhole)} (${silent.audio})`);
figure('the same without sound, its part before the first WebGL call', line(silentUpdate));
figure('the same run on the desktop (release build, headless, sound on OpenAL\'s null device), drawn, its GL ' +
       'calls discarded by Mesa\'s no-op driver, thread CPU', line(noop));
figure('the same run on the desktop, not drawn (pellimor --headless), thread CPU', line(undrawn));
figure('the same run on the desktop, drawn by llvmpipe (its binning on the calling thread), thread CPU', line(drawn));
const ratio = (x, y) => `${(x.mean / y.mean).toFixed(1)}x (means), ${(x.median / y.median).toFixed(1)}x (medians)`;
figure('web frame / the desktop\'s frame with the GL calls discarded (WebAssembly and WebGL\'s cost)',
       ratio(whole, noop));
figure('the web frame\'s part before its first WebGL call / the desktop\'s undrawn frame', ratio(update, undrawn));
figure('the same without sound on either side', ratio(silentUpdate, undrawnSilent));
// A wait in every frame (a finish, a readback, an error query) would stall each frame on the GPU process;
// the shader and program queries that come with a shader's first use are counted apart.
const kBuildQueries = new Set(['getShaderParameter', 'getProgramParameter', 'getActiveUniform',
                               'getUniformLocation', 'getShaderInfoLog', 'getProgramInfoLog',
                               'checkFramebufferStatus']);
const perFrame = Object.entries(web.waits).filter(([k]) => !kBuildQueries.has(k));
const built = Object.entries(web.waits).filter(([k]) => kBuildQueries.has(k));
const total = (v) => v.reduce((a, [, n]) => a + n, 0);
figure('WebGL calls that wait for the GPU process, other than a shader\'s or target\'s first build',
       perFrame.length ? `${total(perFrame)} in ${web.frames.length} frames (${JSON.stringify(Object.fromEntries(perFrame))})` : 'none',
       'none', perFrame.length === 0);
figure('shader, program and render-target queries (their first use)',
       built.length ? `${total(built)} calls (${JSON.stringify(Object.fromEntries(built))}); ${web.waitFrames} of ${web.frames.length} frames waited at all` : 'none');
figure('error lines in the page\'s console', errors.length ? errors.slice(0, 3).join(' | ') : 'none', 'none',
       errors.length === 0);

if (reportFile) {
  const when = new Date().toISOString().slice(0, 16).replace('T', ' ');
  writeFileSync(reportFile, ['# Web page figures', '', `${when} UTC; dist ${dist} (${statSync(dist).mtime.toISOString()}).`,
                             '', '| figure | value | goal | |', '|---|---|---|---|', ...rows, ''].join('\n'));
  console.log(`report: ${reportFile}`);
}
process.exit(failed ? 1 : 0);
