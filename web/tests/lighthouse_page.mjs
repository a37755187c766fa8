// Lighthouse on the served site, for a phone and for a desktop (not a test: it fetches npm's
// lighthouse through npx, and its scores vary a little from run to run). It runs the system's
// Chromium (browsers.mjs finds it) and writes each report as JSON beside the site.
//
//   node web/tests/lighthouse_page.mjs [build-web/site]

import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';

import {findChromium} from './browsers.mjs';
import {serveSite} from './site_server.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
// The last major version that runs on Debian's node 20 (13 needs node 22).
const kLighthouse = 'lighthouse@12.8.2';
const kProfiles = [
  {name: 'phone', flags: []},
  {name: 'desktop', flags: ['--preset=desktop']},
];

const server = await serveSite(site);
try {
  for (const {name, flags} of kProfiles) {
    const profile = mkdtempSync(join(tmpdir(), 'thermocheck-lighthouse-'));
    const chromeFlags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                         `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) chromeFlags.push('--no-sandbox');
    const report = join(dirname(site), `lighthouse-${name}.json`);
    try {
      // Not a synchronous call: the server runs in this process and must go on answering.
      const lighthouse = spawn('npx', ['--yes', kLighthouse, server.url, ...flags, '--quiet',
                                       '--output=json', `--output-path=${report}`,
                                       `--chrome-flags=${chromeFlags.join(' ')}`],
                               {stdio: 'inherit',
                                env: {...process.env, CHROME_PATH: findChromium()}});
      const status = await new Promise((done) => lighthouse.on('exit', done));
      if (status !== 0) throw new Error(`lighthouse ended with status ${status}`);
    } finally {
      rmSync(profile, {recursive: true, force: true});
    }
    const {categories, audits} = JSON.parse(readFileSync(report, 'utf8'));
    const scores = Object.values(categories).map(({title, score}) =>
                                                   `${title} ${Math.round(score * 100)}`);
    const timings = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                     'cumulative-layout-shift'].map((id) => `${audits[id].title} ` +
                                                            audits[id].displayValue);
    console.log(`${name}: ${scores.join(', ')}; ${timings.join(', ')} (${report})`);
  }
} finally {
  await server.close();
}
