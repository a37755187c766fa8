// The service worker in a real browser, over releases as an instructor deploys them: a release
// copied into the served folder file by file, and two copies of the site in two folders of one
// origin. Each release is a copy of the built site with a mark planted in its document and in
// its program module, and its worker written as the build writes it (service_worker.cmake).
//
//   node --test web/tests/service_worker_test.mjs        (settings below, from the environment)
//
// THERMOCHECK_BROWSER   chromium (default), firefox or webkit (webkit needs a display)
// THERMOCHECK_SITE      the built site folder (default: build-web/site)
// THERMOCHECK_VERSION   the project version (default: the one of CMakeLists.txt)
// THERMOCHECK_CMAKE     the cmake that runs the worker's script (default: cmake on PATH)
// and the browser settings of browsers.mjs.

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync,
        rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launchChromium, launchFirefox, launchWebKit} from './browsers.mjs';
import {serveSite} from './site_server.mjs';
import {waitFor} from './waiting.mjs';

const webDir = dirname(dirname(fileURLToPath(import.meta.url)));
const sourceDir = dirname(webDir);
const engine = process.env.THERMOCHECK_BROWSER || 'chromium';
const site = resolve(process.env.THERMOCHECK_SITE || join(sourceDir, 'build-web/site'));
const version = process.env.THERMOCHECK_VERSION ||
    readFileSync(join(sourceDir, 'CMakeLists.txt'), 'utf8').match(/\bVERSION (\d+\.\d+\.\d+)/)[1];
const cmake = process.env.THERMOCHECK_CMAKE || 'cmake';
const kWorker = 'sw.js';
const kModule = 'thermocheck-page.js';
const kWasm = 'thermocheck-page.wasm';
// How long the page sees no worker installing before a try is taken to be over (ms).
const kSteady = 1000;

/// A release named `mark`, in a folder of `work`: the built site, its document and module
/// marked, and its worker written anew for these files as the build writes it.
function makeRelease(work, mark, {foreignWasm = false} = {}) {
  const folder = join(work, `release-${mark}`);
  cpSync(site, folder, {recursive: true});
  appendFileSync(join(folder, 'index.html'), `<!--release ${mark}-->\n`);
  appendFileSync(join(folder, kModule), `\nglobalThis.thermocheckRelease = '${mark}';\n`);
  // WebAssembly that no other release's script can run (a section cut short), as another
  // build's, whose imports are named otherwise, would be.
  if (foreignWasm) appendFileSync(join(folder, kWasm), Uint8Array.of(0));
  const files = readdirSync(site).filter((name) => name !== kWorker);
  execFileSync(cmake, [
    `-DSOURCE=${join(webDir, 'page', 'sw.js.in')}`, `-DOUTPUT=${join(folder, kWorker)}`,
    `-DSITE=${folder}`, `-DFILES=${files.join(';')}`, `-DVERSION=${version}`,
    '-P', join(webDir, 'tools', 'service_worker.cmake'),
  ]);
  return {mark, folder, files};
}

function copyFiles(release, names, into) {
  mkdirSync(into, {recursive: true});
  for (const name of names) cpSync(join(release.folder, name), join(into, name));
}

// In the page: which release its document and its module are of, whether the program is
// ready, and what the origin's caches hold.
const kProbe = `async () => {
  const comment = [...document.childNodes].find((node) => node.nodeType === Node.COMMENT_NODE);
  const registration = await navigator.serviceWorker?.getRegistration();
  return {
    document: comment?.data.match(/^release (\\w+)$/)?.[1] ?? null,
    module: globalThis.thermocheckRelease ?? null,
    ready: performance.getEntriesByName('program ready').length > 0,
    controlled: Boolean(navigator.serviceWorker?.controller),
    registered: Boolean(registration),
    installing: Boolean(registration?.installing || registration?.waiting),
    caches: globalThis.caches ? (await caches.keys()).sort() : [],
  };
}`;

// A tab's `run(source)` runs the async function of that source text in the page and gives
// its value, or {error}; a page that does not open (the network off, no worker) is probed as
// it is.
function puppeteerTab(page) {
  return {
    page,
    open: (url) => page.goto(url).catch(() => {}),
    run: (source) => page.evaluate(`(${source})()`).catch((error) => ({error: String(error)})),
  };
}

function webDriverTab(session) {
  return {
    open: (url) => session.command('POST', '/url', {url}).catch(() => {}),
    run: (source) => session.command('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
               (${source})().then(done, (error) => done({error: String(error)}));`,
      args: [],
    }).catch((error) => ({error: String(error)})),
  };
}

const withProbe = (tab) => ({...tab, probe: () => tab.run(kProbe)});

async function launch() {
  if (engine === 'webkit') {
    const session = await launchWebKit();
    return {tab: async () => withProbe(webDriverTab(session)), close: () => session.close()};
  }
  const browser = engine === 'firefox' ? await launchFirefox() : await launchChromium();
  return {
    tab: async () => withProbe(puppeteerTab(await browser.browser.newPage())),
    close: () => browser.close(),
  };
}

/// The page open, the program ready, its document and module both of `mark`.
async function showsRelease(tab, mark, what) {
  const state = await waitFor(() => tab.probe(), (state) => state.ready, `${what}: the program`);
  assert.deepEqual({document: state.document, module: state.module},
                   {document: mark, module: mark}, what);
  return state;
}

/// The digest of the files that the worker in `folder` writes into the names of its caches.
function releaseDigest(folder) {
  return readFileSync(join(folder, kWorker), 'utf8').match(/-([0-9a-f]{12})\b/)[1];
}

describe(`the service worker in ${engine}`, () => {
  let browser;
  let work;
  let releases;
  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'thermocheck-releases-'));
    releases = {A: makeRelease(work, 'A'), B: makeRelease(work, 'B'),
                C: makeRelease(work, 'C', {foreignWasm: true})};
    assert.notEqual(releaseDigest(releases.A.folder), releaseDigest(releases.B.folder));
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    rmSync(work, {recursive: true, force: true});
  });

  const storedRelease = (state, mark) =>
    state.caches.some((name) => name.includes(releaseDigest(releases[mark].folder)));

  it('serves a release copied file by file only once the copy is complete', async () => {
    const served = join(work, 'served-in-pieces');
    copyFiles(releases.A, [...releases.A.files, kWorker], served);
    const server = await serveSite(served);
    try {
      const tab = await browser.tab();
      await tab.open(server.url);
      await showsRelease(tab, 'A', 'the first visit');
      await waitFor(() => tab.probe(), (state) => state.controlled && storedRelease(state, 'A'),
                    'release A stored and in control');

      // The new document and worker first, as cp -r and rsync copy them; the rest later.
      copyFiles(releases.B, ['index.html', kWorker], served);
      for (const visit of ['the visit that finds the new worker', 'a later visit']) {
        const since = server.requests.length;
        await tab.open(server.url);
        await showsRelease(tab, 'A', `${visit}, the copy half done`);
        // The new worker tried: it asked for the module (the old one answers the page's own
        // asks), and the page has seen no worker installing for a while (what the page sees of
        // the registration comes late: an install may be under way unseen for some moments).
        await waitFor(() => server.requests.slice(since), (asked) =>
                          asked.some(({path}) => path === `/${kModule}`),
                      `${visit}: the new worker's try`);
        let steadySince = Date.now();
        const state = await waitFor(() => tab.probe(), (state) => {
          if (state.installing) steadySince = Date.now();
          return Date.now() - steadySince >= kSteady;
        }, `${visit}: the end of the new worker's try`);
        assert.ok(state.controlled, visit);
        assert.ok(storedRelease(state, 'A') && !storedRelease(state, 'B'),
                  `${visit}: ${state.caches}`);
      }
      await tab.open(server.url);
      await showsRelease(tab, 'A', 'a visit after the tries, the copy half done');

      copyFiles(releases.B, releases.B.files, served);
      await tab.open(server.url);
      await waitFor(() => tab.probe(), (state) => state.controlled &&
                        storedRelease(state, 'B') && !storedRelease(state, 'A'),
                    'release B stored in place of A');
      await tab.open(server.url);
      await showsRelease(tab, 'B', 'a visit once the copy is complete');
      await server.close();
      await tab.open(server.url);
      await showsRelease(tab, 'B', 'a visit with the network off');
    } finally {
      await server.close();
    }
  });

  it('stores nothing of a first visit to a release half copied, and the whole at a later one',
     async () => {
       // Release B's document and worker over release A's other files.
       const served = join(work, 'first-visit-in-pieces');
       copyFiles(releases.A, releases.A.files, served);
       copyFiles(releases.B, ['index.html', kWorker], served);
       const server = await serveSite(served);
       try {
         const tab = await browser.tab();
         const moduleAsked = () =>
           server.requests.filter(({path}) => path === `/${kModule}`).length;
         await tab.open(server.url);
         // The page's own ask for the module, and the worker's; a failed first install leaves
         // no registration.
         const state = await waitFor(() => tab.probe(), (state) => state.ready &&
                                         moduleAsked() >= 2 &&
                                         (!state.registered || state.controlled),
                                     'the end of the worker\'s try');
         assert.deepEqual(state.caches.filter((name) => name.startsWith('thermocheck-')), []);
         assert.equal(state.controlled, false);

         copyFiles(releases.B, releases.B.files, served);
         await tab.open(server.url);
         await waitFor(() => tab.probe(), (state) => state.controlled &&
                           storedRelease(state, 'B'), 'release B stored');
         await server.close();
         await tab.open(server.url);
         await showsRelease(tab, 'B', 'a visit with the network off');
       } finally {
         await server.close();
       }
     });

  it('keeps the offline copies of two folders of one origin apart', async () => {
    const served = join(work, 'served-in-folders');
    copyFiles(releases.A, [...releases.A.files, kWorker], join(served, 'a'));
    copyFiles(releases.B, [...releases.B.files, kWorker], join(served, 'b'));
    const server = await serveSite(served);
    try {
      const tab = await browser.tab();
      // A cache of each folder from a release before the folders were in the names: each
      // folder's worker drops its own only.
      const kLegacy = 'thermocheck-1.4.0-00000000000';
      await tab.open(`${server.url}a/${kModule}`);
      assert.deepEqual(await tab.run(`async () => {
        for (const folder of ['a', 'b']) {
          const cache = await caches.open('${kLegacy}' + folder);
          await cache.put(new Request('/' + folder + '/index.html'), new Response('the page'));
        }
        return null;
      }`), null);
      for (const [folder, mark, legacyLeft] of [['a', 'A', ['b']], ['b', 'B', []]]) {
        await tab.open(`${server.url}${folder}/`);
        await showsRelease(tab, mark, `${folder}/ online`);
        const {caches} = await waitFor(() => tab.probe(), (state) =>
                                           state.controlled && storedRelease(state, mark),
                                       `${folder}/ stored`);
        assert.deepEqual(caches.filter((name) => name.startsWith(kLegacy)),
                         legacyLeft.map((left) => kLegacy + left), `${folder}/`);
      }
      await server.close();
      for (const [folder, mark] of [['a', 'A'], ['b', 'B']]) {
        await tab.open(`${server.url}${folder}/`);
        const {caches} = await showsRelease(tab, mark, `${folder}/ with the network off`);
        // Each folder's release under a name of its own folder.
        const name = caches.find((name) => name.includes(releaseDigest(releases[mark].folder)));
        assert.ok(name?.endsWith(` /${folder}/`), `${folder}/: ${caches}`);
      }
    } finally {
      await server.close();
    }
  });

  // WebDriver drives one tab of WebKit here, and this needs two.
  it('keeps a tab on the program of its own release when a new one takes over',
     {skip: engine === 'webkit' && 'one tab under WebDriver'}, async () => {
       const served = join(work, 'served-taken-over');
       copyFiles(releases.A, [...releases.A.files, kWorker], served);
       const server = await serveSite(served);
       try {
         const tab = await browser.tab();
         await tab.open(server.url);
         await showsRelease(tab, 'A', 'the tab of release A');
         await waitFor(() => tab.probe(), (state) => state.controlled && storedRelease(state, 'A'),
                       'release A stored and in control');

         // Release C copied whole and found by another tab: its worker takes over the first.
         copyFiles(releases.C, [...releases.C.files, kWorker], served);
         const other = await browser.tab();
         await other.open(server.url);
         await waitFor(() => tab.probe(), (state) => storedRelease(state, 'C') &&
                           !storedRelease(state, 'A'), 'release C in place of A');

         // A new run in the first tab, brought to the front again: its program is still A's,
         // and it runs.
         await tab.page.bringToFront();
         await tab.page.type('#line', '0');
         await tab.page.keyboard.press('Enter');
         await tab.page.waitForSelector('#restart:not([hidden])');
         const ended = await tab.page.$eval('#transcript', (transcript) => transcript.textContent);
         await tab.page.click('#restart');
         await tab.page.waitForFunction((before) => {
           const now = document.getElementById('transcript').textContent;
           return now.length > before.length + 500 &&
               document.getElementById('restart').hidden;
         }, {timeout: 10000}, ended);
         await tab.page.type('#line', '0');
         await tab.page.keyboard.press('Enter');
         await tab.page.waitForSelector('#restart:not([hidden])');
         const state = await tab.page.$eval('#run-state', (notice) => notice.textContent);
         assert.match(state, /Код завершения 0/, 'the second run of the first tab');
       } finally {
         await server.close();
       }
     });
});
