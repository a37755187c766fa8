// The page as served: its opening screen put in it, what the page's own module writes before
// its first read, so that the document draws the screen from the start; the page's script,
// bundled with its modules (the program's digest put in it), and its style sheet, each minified
// by esbuild, put in it too and allowed by their hashes in the page's content security policy,
// so that nothing but the document stands between the navigation and the screen; its comments,
// which are for whoever works on it, and its indentation left out.
//
//   node served_page.mjs MODULE PAGE SCRIPT STYLE OUTPUT SESSION_SCRIPT SESSION_OUTPUT
//
// The tab's session keeper, which no first visit needs on its way to the program, is a script
// of its own (SESSION_OUTPUT), bundled and minified the same way, that declares
// thermocheckSession, its module's exports.
//
// The module runs here as in the page, its terminal keeping what it writes; a module that
// writes to standard error, ends or fails before it first reads makes no page.
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {runInNewContext} from 'node:vm';

import {build, transform} from 'esbuild';

import {kStandardOutput} from '../page/streams.js';
import {linesOf} from '../page/transcript.js';

const [modulePath, pagePath, scriptPath, stylePath, outputPath, sessionPath, sessionOutputPath] =
    process.argv.slice(2);

async function openingScreen() {
  const context = {TextDecoder, TextEncoder, WebAssembly, URL, atob, fetch, console,
                   setTimeout, clearTimeout, queueMicrotask, performance};
  runInNewContext(readFileSync(modulePath, 'utf8') +
                  '\nglobalThis.createThermocheck = createThermocheck;', context);
  const written = [];
  return new Promise((done, fail) => {
    const terminal = {
      read() {
        done(Buffer.concat(written).toString('utf8'));
        return new Promise(() => {});  // the run goes no further
      },
      write(stream, bytes) {
        if (stream !== kStandardOutput) {
          fail(new Error(`standard error before the first read: ${bytes}`));
        }
        written.push(Buffer.from(bytes));
        return bytes.length;
      },
      exit(status) {
        fail(new Error(`the program ended (${status}) before its first read`));
      },
    };
    context.createThermocheck({arguments: ['--utf-8'], terminal, onAbort: fail}).catch(fail);
  });
}

const escaped = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/// The screen's lines as the page's transcript shows the program's output: a span a line
/// holding its line end, a blank one hidden from assistive technology.
function screenMarkup(screen) {
  const {lines} = linesOf([{kind: 'output', text: screen.replace(/\r\n/g, '\n')}], false);
  return lines.map(({text, blank}) => blank ?
      `<span class="blank" aria-hidden="true">${escaped(text)}</span>` :
      `<span>${escaped(text)}</span>`).join('');
}

// The oldest browsers the page serves: the minifiers write nothing that these lack.
const kBrowsers = ['chrome111', 'firefox115', 'safari16.4'];

/// The program's digest, which names the program that a tab's kept session was typed into: a
/// session is given again only to the program that answered it.
const programDigest = () =>
  createHash('sha256').update(readFileSync(modulePath)).digest('hex').slice(0, 12);

/// The script bundled from `entry` and minified; `globalName` declares its exports.
async function bundled(entry, globalName = undefined) {
  const {outputFiles: [bundle]} = await build({
    entryPoints: [entry], bundle: true, minify: true, format: 'iife', globalName, write: false,
    define: {THERMOCHECK_PROGRAM_DIGEST: JSON.stringify(programDigest())},
    target: kBrowsers, charset: 'utf8', legalComments: 'none', logLevel: 'error',
  });
  return bundle;
}

async function pageScript() {
  const bundle = await bundled(scriptPath);
  // esbuild writes "</script" in a string as "<\/script", so the document's parser never
  // ends the script early.
  if (/<\/script/i.test(bundle.text)) throw new Error('the script holds "</script"');
  return bundle.text.trimEnd();
}

async function pageStyle() {
  const {code} = await transform(readFileSync(stylePath, 'utf8'), {
    loader: 'css', minify: true, target: kBrowsers, charset: 'utf8',
    legalComments: 'none', logLevel: 'error',
  });
  if (/<\/style/i.test(code)) throw new Error('the style sheet holds "</style"');
  return code.trimEnd();
}

const sha256 = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

/// Replaces the one `placeholder` of `text` with `value`.
function put(text, placeholder, value) {
  const parts = text.split(placeholder);
  if (parts.length !== 2) {
    throw new Error(`${placeholder} is wanted once in ${pagePath}, found ${parts.length - 1} times`);
  }
  return parts.join(value);
}

try {
  // The comments stand on lines of their own in the page's source, which has no script or
  // style of its own to hold one; none may be left.
  let page = readFileSync(pagePath, 'utf8').replace(/\n *<!--[^]*?-->(?=\n)/g, '');
  if (page.includes('<!--')) throw new Error(`a comment of ${pagePath} shares a line`);
  // Nor is the indentation: the source holds no element that keeps its blanks, and a line
  // break alone is as much a blank to the browser as one with blanks after it.
  page = page.replace(/\n +/g, '\n');
  const script = await pageScript();
  const style = await pageStyle();
  page = put(page, '@PAGE_SCRIPT_HASH@', sha256(script));
  page = put(page, '@PAGE_STYLE_HASH@', sha256(style));
  page = put(page, '@PAGE_STYLE@', style);
  page = put(page, '@OPENING_SCREEN@', screenMarkup(await openingScreen()));
  page = put(page, '@PAGE_SCRIPT@', script);
  writeFileSync(outputPath, page);
  writeFileSync(sessionOutputPath, (await bundled(sessionPath, 'thermocheckSession')).text);
} catch (error) {
  console.error(`served_page.mjs: ${error.message}`);
  process.exit(1);
}
process.exit(0);
