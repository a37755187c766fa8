// The system's Chromium, headless, for the page's test and its measurement. The browser is
// Debian's (THERMOCHECK_CHROMIUM, or chromium or chromium-browser on PATH); puppeteer-core
// drives it and never downloads one of its own.

import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import puppeteer from 'puppeteer-core';

function findChromium() {
  if (process.env.THERMOCHECK_CHROMIUM) return process.env.THERMOCHECK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not on PATH; try the next name
    }
  }
  throw new Error('no Chromium: install Debian\'s chromium or set THERMOCHECK_CHROMIUM');
}

/// Launches the system's Chromium with a profile of its own and nothing that reaches out.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'thermocheck-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args});
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

