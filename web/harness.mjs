// What the page checks share: dist/ served on a free local port, Debian's Chromium launched headless (software
// WebGL through SwiftShader; no browser download), and touches sent straight through the DevTools protocol
// (Playwright's own pressed-button moves stall on this Chromium).
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdtempSync } from 'node:fs';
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

export async function launch() {
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--autoplay-policy=no-user-gesture-required'];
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
