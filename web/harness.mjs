// What the page checks share: dist/ served on a free local port, Debian's Chromium launched headless (software
// WebGL through SwiftShader; no browser download), and touches sent straight through the DevTools protocol
// (Playwright's own pressed-button moves stall on this Chromium).
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { chromium } from 'playwright-core';

// option(name, fallback): the word after `name` on the command line, or the fallback.
export function commandLine(args) {
  return (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
}

const freePort = () => new Promise((ok, fail) => {
  const s = createServer();
  s.on('error', fail);
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => ok(port)); });
});

// Serves `dist` until stop(); resolves once the server answers.
export async function serve(dist) {
  const port = await freePort();
  const server = spawn('/usr/bin/python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
                                            '--directory', dist], { stdio: 'ignore' });
  for (let i = 0; i < 50; ++i) {
    try {
      await fetch(`http://127.0.0.1:${port}/index.html`);
      break;
    } catch {
      await new Promise((ok) => setTimeout(ok, 100));
    }
  }
  return { url: `http://127.0.0.1:${port}/index.html`, stop: () => server.kill() };
}

// launch({ soundNeedsGesture }): sound plays from the start, or with soundNeedsGesture only once the page has
// had a gesture (the policy of browsers as people have them).
export async function launch({ soundNeedsGesture = false } = {}) {
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 `--autoplay-policy=${soundNeedsGesture ? 'document-user-activation-required'
                                                        : 'no-user-gesture-required'}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags,
                           env: { ...process.env, HOME: mkdtempSync(join(tmpdir(), 'pw-')) } });
}

// One finger on the page in CSS pixels: tap(x, y) and drag(from, to, steps) through touch events.
export async function finger(context, page, id = 7) {
  const cdp = await context.newCDPSession(page);
  const send = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                        { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id }] });
  const pause = (ms) => page.waitForTimeout(ms);
  return {
    async tap(x, y) {
      await send('touchStart', x, y);
      await pause(60);
      await send('touchEnd', x, y);
    },
    async drag([x0, y0], [x1, y1], steps = 24) {
      await send('touchStart', x0, y0);
      for (let i = 1; i <= steps; ++i) {
        await pause(30);
        await send('touchMove', x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
      }
      await send('touchEnd', x1, y1);
    },
  };
}

// Serves `dist` with extra files beside the page ({ 'remote-config.json': text }): a scratch folder of links to
// dist's files plus the extra ones, so dist itself stays as built.
export async function serveWith(dist, files) {
  const root = mkdtempSync(join(tmpdir(), 'pellimor-dist-'));
  for (const name of readdirSync(dist)) {
    if (!(name in files)) symlinkSync(join(dist, name), join(root, name));
  }
  for (const [name, text] of Object.entries(files)) writeFileSync(join(root, name), text);
  const server = await serve(root);
  return { ...server, stop: () => { server.stop(); rmSync(root, { recursive: true, force: true }); } };
}

// Figures of a screenshot (a PNG buffer), decoded in the page: distinct colours (every 97th pixel sampled),
// the fraction of green pixels (the progress gauge's fill) and, for each [r, g, b] of `targets`, the fraction
// of pixels near that colour (a summed channel difference of 36 at most: lighting and filtering stay inside).
export function pixelStats(page, png, targets = []) {
  return page.evaluate(async ([b64, targets]) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    let green = 0;
    const near = targets.map(() => 0);
    for (let i = 0; i < d.length; i += 4) {
      if (i % (4 * 97) === 0) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      if (d[i + 1] > 120 && d[i + 1] > d[i] + 40) ++green;
      targets.forEach(([r, g, b], k) => {
        if (Math.abs(d[i] - r) + Math.abs(d[i + 1] - g) + Math.abs(d[i + 2] - b) <= 36) ++near[k];
      });
    }
    const pixels = img.width * img.height;
    return { colours: seen.size, green: green / pixels, near: near.map((n) => n / pixels) };
  }, [png.toString('base64'), targets]);
}
