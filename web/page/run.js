// One run of the program: the terminal that its module sees as `Module.terminal` (reads,
// writes, the exit) and the typed lines as a POSIX terminal in canonical mode delivers them.
// The program then applies its own limits (131 characters, the Ctrl-Z line, empty lines) as at
// a terminal; it runs with --utf-8, so a line goes to it as UTF-8.
import {kStandardError} from './streams.js';

/// A POSIX terminal holds at most 4095 typed bytes a line and ignores what comes beyond.
const kLineLimit = 4095;
const encoder = new TextEncoder();
const asciiDecoder = new TextDecoder('ascii');

/// `text` as the terminal keeps it: the characters that end within its limit.
export function capped(text) {
  let bytes = 0;
  let kept = '';
  for (const character of text) {
    bytes += encoder.encode(character).length;
    if (bytes > kLineLimit) break;
    kept += character;
  }
  return kept;
}

/// The echo of typed text: a control character as ^X, as a terminal shows it.
export function echoOf(text) {
  return text.replace(/[\x00-\x08\x0a-\x1f\x7f]/g, (character) =>
      '^' + String.fromCharCode(character.charCodeAt(0) ^ 0x40));
}

export class Run {
  #transcript;
  #onReady;
  #onWaiting;
  #onEnd;
  #openingShown;
  #reading = false;  // the program has read, or waited to
  #delivered = [];  // typed input not yet read, one entry a line; empty: end of input
  #pendingRead = null;
  #report = '';
  ended = false;

  /// The program's output goes to `transcript`. `onReady()` is told when the program first
  /// waits for input, `onWaiting()` whenever it waits with nothing typed, `onEnd(ending)` once
  /// how the run ended. With `openingShown`, what the program writes before its first read is
  /// the opening screen that the document already shows, drawn from the same program when the
  /// site was built, and is not shown again.
  constructor(transcript, {onReady, onWaiting, onEnd, openingShown}) {
    this.#transcript = transcript;
    this.#onReady = onReady;
    this.#onWaiting = onWaiting;
    this.#onEnd = onEnd;
    this.#openingShown = openingShown;
  }

  // The module's side.

  /// The next typed bytes, at most `size`: as a terminal read, never more than one line.
  read(size) {
    // The reader is about to wait: what the program wrote before is shown first, with the echo
    // of the line it answered.
    this.#transcript.flush();
    if (!this.#reading) {
      this.#reading = true;
      this.#onReady();
    }
    return new Promise((resolve) => {
      this.#pendingRead = {size, resolve};
      this.#serveRead();
      if (this.#pendingRead !== null) this.#onWaiting();
    });
  }

  write(stream, bytes) {
    if (this.ended || (this.#openingShown && !this.#reading)) return bytes.length;
    const kind = stream === kStandardError ? 'error' : 'output';
    if (kind === 'error') this.#report += asciiDecoder.decode(bytes);
    this.#transcript.write(kind, bytes);
    return bytes.length;
  }

  exit(status) {
    this.end({status, report: this.#report});
  }

  // The student's side.

  /// A line typed and Enter pressed: the text and the line end, echoed as the terminal echoes.
  enter(text) {
    if (this.ended) return;
    const line = capped(text);
    this.#transcript.echo(echoOf(line) + '\n', this.#pendingRead !== null);
    this.#deliver([...encoder.encode(line), 0x0a]);
  }

  /// The end-of-input key: what is typed so far goes without a line end, and then, as the key
  /// pressed again at a terminal, the read that brings nothing.
  endInput(text) {
    if (this.ended) return;
    if (text !== '') {
      const line = capped(text);
      this.#transcript.echo(echoOf(line), this.#pendingRead !== null);
      this.#deliver([...encoder.encode(line)]);
    }
    this.#deliver([]);
  }

  /// The interrupt key: the terminal echoes it and the run ends at once; the program reports
  /// nothing and takes no closing step.
  interrupt(text) {
    if (this.ended) return;
    this.#transcript.echo(echoOf(text) + '^C', false);
    this.end({interrupted: true});
  }

  end(ending) {
    if (this.ended) return;
    this.ended = true;
    this.#transcript.flush();
    // A read still waiting is never answered: the module sleeps in it for good.
    this.#pendingRead = null;
    this.#onEnd(ending);
  }

  #deliver(bytes) {
    this.#delivered.push(Uint8Array.from(bytes));
    this.#serveRead();
  }

  #serveRead() {
    if (this.#pendingRead === null || this.#delivered.length === 0) return;
    const {size, resolve} = this.#pendingRead;
    this.#pendingRead = null;
    const head = this.#delivered[0];
    if (head.length <= size) {
      this.#delivered.shift();
      resolve(head);
    } else {
      this.#delivered[0] = head.subarray(size);
      resolve(head.subarray(0, size));
    }
  }
}
