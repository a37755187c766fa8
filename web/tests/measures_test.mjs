// The page's measures, each run once on the built site with the fewest loads it takes, so that a
// change that breaks one shows here and not at the next measurement. Their figures are not
// judged, only that each measure ends well and gives every one of them.
//
//   THERMOCHECK_SITE=build-web/site xvfb-run -a node --test web/tests/measures_test.mjs
//
// Lighthouse comes from npm through npx, which this test never lets fetch it: it runs only
// where npx has it already (after one `node web/tests/lighthouse_page.mjs` by hand).

import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {dirname, join, resolve} from 'node:path';
import {describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.THERMOCHECK_SITE || join(here, '../../build-web/site'));

/// A figure of the measures: a whole number, or one with decimals.
const n = String.raw`\d+(?:\.\d+)?`;
const lines = (...patterns) => patterns.map((pattern) => new RegExp(`^${pattern}$`, 'm'));
const moment = (name) => String.raw`before ${name}: .+\n` +
    String.raw`  bytes over the network: median ${n} \(${n} to ${n}\); ` +
    String.raw`compressed by gzip, median ${n}\n` +
    String.raw`  from the navigation, on the slow phone: median ${n} ms of 1 loads ` +
    String.raw`\(${n} to ${n} ms\)`;
const engine = (name) => String.raw`${name}: first contentful paint ${n} ms \(${n} to ${n}\); ` +
    String.raw`program ready ${n} ms \(${n} to ${n}\); bytes sent by then ${n} \(${n} to ${n}\), ` +
    '1 loads';
const lineCost = (name) => String.raw`${name}: median ms a problem \(two lines\) over problems ` +
    String.raw`1-1 ${n}, 2-2 ${n}, 3-3 ${n}; last to first ${n}; ${n} elements in the page`;
const profile = (name) => String.raw`${name}: Performance ${n}, Accessibility ${n}, ` +
    String.raw`Best Practices ${n}, SEO ${n}; First Contentful Paint .+ \(.+\.json\)`;

const lighthouse = readFileSync(join(here, 'lighthouse_page.mjs'), 'utf8')
                       .match(/'(lighthouse@[^']+)'/)[1];
const offline = {...process.env, npm_config_offline: 'true'};
const lighthouseHere = spawnSync('npx', ['--no', '--', lighthouse, '--version'],
                               {env: offline, stdio: 'ignore'}).status === 0;

const kMeasures = [
  {script: 'measure_page.mjs', args: ['1'],
   figures: lines(moment('the opening screen'), moment('the program ready'))},
  {script: 'measure_engines.mjs', args: ['1'],
   figures: lines(engine('chromium'), engine('firefox'), engine('webkit'))},
  {script: 'line_cost_benchmark.mjs', args: ['3'],
   figures: lines(lineCost('Chromium'), lineCost('Firefox'))},
  {script: 'lighthouse_page.mjs', args: [], figures: lines(profile('phone'), profile('desktop')),
   skip: !lighthouseHere && `npx has no ${lighthouse} here`},
];

/// What `script` writes, run on the site with `args`. Past the time limit its process group is
/// stopped, it and the browsers it runs: SIGTERM first, at which puppeteer closes its own
/// (and keeps its process alive), SIGKILL a little later.
function measured(script, args) {
  const kTimeLimit = 90000;
  return new Promise((done, failed) => {
    const child = spawn(process.execPath, [join(here, script), site, ...args],
                        {env: offline, detached: true, stdio: ['ignore', 'pipe', 'pipe']});
    const output = {stdout: '', stderr: ''};
    child.stdout.on('data', (data) => output.stdout += data);
    child.stderr.on('data', (data) => output.stderr += data);
    const stop = (signal) => {
      try {
        process.kill(-child.pid, signal);
      } catch {
        // the group has ended already
      }
    };
    const timers = [setTimeout(() => stop('SIGTERM'), kTimeLimit),
                    setTimeout(() => stop('SIGKILL'), kTimeLimit + 5000)];
    child.on('close', (status, signal) => {
      timers.forEach(clearTimeout);
      const ending = signal ?? `status ${status}`;
      if (status === 0) done(output.stdout);
      else failed(new Error(`${script} ended by ${ending}\n${output.stderr}`));
    });
  });
}

describe("the page's measures, once each", {concurrency: true}, () => {
  for (const {script, args, figures, skip = false} of kMeasures) {
    it(`${script} gives its figures`, {skip}, async () => {
      const output = await measured(script, args);
      for (const figure of figures) assert.match(output, figure);
      assert.doesNotMatch(output, /NaN|undefined|Infinity/);
    });
  }
});
