// The system's browsers for the page's tests and measurements, one of each engine: Debian's
// Chromium and Firefox ESR driven by puppeteer-core (over CDP and WebDriver BiDi), which never
// downloads a browser of its own, and WebKitGTK's MiniBrowser behind WebKitWebDriver, spoken
// to in plain WebDriver. Each browser is found on PATH, or named by a setting:
//   THERMOCHECK_CHROMIUM, THERMOCHECK_FIREFOX, THERMOCHECK_WEBKIT_DRIVER, THERMOCHECK_MINIBROWSER

import {execFileSync, spawn} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

function find(setting, candidates) {
  if (process.env[setting]) return process.env[setting];
  for (const candidate of candidates) {
    if (candidate.startsWith('/')) {
      if (existsSync(candidate)) return candidate;
      continue;
    }
    try {
      return execFileSync('sh', ['-c', `command -v ${candidate}`], {encoding: 'utf8'}).trim();
    } catch {
      // not on PATH; try the next one
    }
  }
  throw new Error(`no ${candidates[0]}: install it or set ${setting}`);
}

function freshProfile(engine) {
  return mkdtempSync(join(tmpdir(), `thermocheck-${engine}-`));
}

export const findChromium = () => find('THERMOCHECK_CHROMIUM', ['chromium', 'chromium-browser']);

/// Chromium, headless, with a profile of its own and nothing that reaches out.
export async function launchChromium() {
  const profile = freshProfile('chromium');
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

/// Firefox, headless, over WebDriver BiDi.
export async function launchFirefox() {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: find('THERMOCHECK_FIREFOX', ['firefox-esr', 'firefox']),
    headless: true,
    extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false},
  });
  return {browser, close: () => browser.close()};
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

/// A WebDriver session of MiniBrowser (it needs a display: the test runs under xvfb-run).
/// `command(method, path, body)` sends one WebDriver command of the session and returns its
/// value; `close()` ends the session and the driver. With `pageLoadStrategy: 'none'` no command
/// waits for a document to load.
export async function launchWebKit({pageLoadStrategy = 'normal'} = {}) {
  const driverPath = find('THERMOCHECK_WEBKIT_DRIVER', ['WebKitWebDriver']);
  const miniBrowser = find('THERMOCHECK_MINIBROWSER', [
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
    '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
    '/usr/libexec/webkit2gtk-4.1/MiniBrowser', 'MiniBrowser',
  ]);
  const port = await freePort();
  const driver = spawn(driverPath, [`--port=${port}`, '--host=127.0.0.1'],
                       {stdio: ['ignore', 'ignore', 'inherit']});
  const base = `http://127.0.0.1:${port}`;
  const send = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      const {error, message} = answer.value ?? {};
      throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
    }
    return answer.value;
  };
  for (let tries = 0;; ++tries) {
    try {
      await send('GET', '/status');
      break;
    } catch (error) {
      if (tries > 100) throw error;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  const session = await send('POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': {binary: miniBrowser, args: ['--automation']},
        pageLoadStrategy,
      },
    },
  });
  const prefix = `/session/${session.sessionId}`;
  return {
    command: (method, path, body) => send(method, prefix + path, body),
    async close() {
      await send('DELETE', prefix).catch(() => {});
      driver.kill();
    },
  };
}
