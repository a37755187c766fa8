// The page as served: its opening screen put in it, what the page's own module writes before
// its first read, so that the document declares the screen from the start; its comments, which
// are for whoever works on it, left out.
//
//   node served_page.mjs MODULE PAGE OUTPUT
//
// The module runs here as in the page, its terminal keeping what it writes; a module that
// writes to standard error, ends or fails before it first reads makes no page.
import {readFileSync, writeFileSync} from 'node:fs';
import {runInNewContext} from 'node:vm';

const [modulePath, pagePath, outputPath] = process.argv.slice(2);
const kPlaceholder = '@OPENING_SCREEN@';

async function openingScreen() {
  const context = {TextDecoder, TextEncoder, WebAssembly, URL, atob, fetch, console,
                   setTimeout, clearTimeout, queueMicrotask, performance};
  runInNewContext(readFileSync(modulePath, 'utf8') +
                  '\nglobalThis.createThermocheck = createThermocheck;', context);
  const written = [];
  const screen = await new Promise((done, fail) => {
    const terminal = {
      read() {
        done(Buffer.concat(written).toString('utf8'));
        return new Promise(() => {});  // the run goes no further
      },
      write(stream, bytes) {
        if (stream !== 1) fail(new Error(`standard error before the first read: ${bytes}`));
        written.push(Buffer.from(bytes));
        return bytes.length;
      },
      exit(status) {
        fail(new Error(`the program ended (${status}) before its first read`));
      },
    };
    context.createThermocheck({arguments: ['--utf-8'], terminal, onAbort: fail}).catch(fail);
  });
  // As a document holds text: markup characters escaped. Its parser makes each CR LF the
  // \n that the page's transcript shows.
  return screen.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

const page = readFileSync(pagePath, 'utf8');
const parts = page.split(kPlaceholder);
if (parts.length !== 2) {
  console.error(`${pagePath}: ${kPlaceholder} is wanted once, found ${parts.length - 1} times`);
  process.exit(1);
}
try {
  const served = parts.join(await openingScreen()).replace(/\n *<!--[^]*?-->(?=\n)/g, '');
  writeFileSync(outputPath, served);
} catch (error) {
  console.error(`${modulePath}: ${error.message}`);
  process.exit(1);
}
process.exit(0);
