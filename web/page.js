// The page: thermocheck's WebAssembly module in an 80-column terminal view. The view keeps the
// line discipline of a POSIX terminal in canonical mode (echo, line editing, Enter, the
// end-of-input and interrupt keys), so the program meets the same terminal as at a console;
// it runs with --utf-8, and its own translation turns the dialogue's CP866 into the Unicode
// that the view shows and the typed UTF-8 back into CP866.
'use strict';

(() => {
  const kColumns = 80;
  const kRows = 30;
  // A POSIX terminal holds at most 4095 typed bytes a line and ignores what comes beyond.
  const kLineLimit = 4095;
  const kStandardError = 2;

  const screenReaderSwitch = document.getElementById('screen-reader');
  const endText = document.getElementById('run-end-text');
  const restartButton = document.getElementById('restart');

  const terminal = new Terminal({
    cols: kColumns,
    rows: kRows,
    convertEol: false,
    cursorBlink: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    fontSize: 15,
    scrollback: 1000,
    screenReaderMode: screenReaderSwitch.checked,
  });
  terminal.open(document.getElementById('terminal'));

  screenReaderSwitch.addEventListener('change', () => {
    terminal.options.screenReaderMode = screenReaderSwitch.checked;
    terminal.focus();
  });

  const encoder = new TextEncoder();
  const asciiDecoder = new TextDecoder('ascii');

  /// What the terminal echoes for one typed character: a control character as ^X.
  function echoOf(character) {
    const code = character.codePointAt(0);
    if (code < 0x20 && character !== '\t') return '^' + String.fromCharCode(code + 0x40);
    return character;
  }

  /// One run of the program: its terminal as the module sees it (reads, writes, the exit), and
  /// the typing as the line discipline turns it into input lines.
  class Run {
    constructor(onEnd) {
      this.onEnd = onEnd;
      this.line = [];  // the line being typed: {bytes, echo} for each character
      this.delivered = [];  // finished input, one entry a line; an empty entry is end of input
      this.pendingRead = null;
      this.report = '';
      this.ended = false;
    }

    // The module's side.

    /// The next typed bytes, at most `size`: as a terminal read, never more than one line.
    read(size) {
      return new Promise((resolve) => {
        this.pendingRead = {size, resolve};
        this.serveRead();
      });
    }

    write(stream, bytes) {
      if (this.ended) return bytes.length;
      if (stream === kStandardError) this.report += asciiDecoder.decode(bytes);
      terminal.write(bytes);
      return bytes.length;
    }

    exit(status) {
      this.end({status, report: this.report});
    }

    // The keyboard's side.

    type(data) {
      if (this.ended) return;
      // Keys that send escape sequences (arrows, function keys) have no meaning here and are
      // dropped whole, so they cannot leave stray characters in the line.
      const text = data.replace(/\x1b(\[[0-?]*[ -\/]*[@-~]|O.|.)?/gs, '');
      for (const character of text) {
        this.typeCharacter(character);
        if (this.ended) return;
      }
    }

    typeCharacter(character) {
      switch (character) {
        case '\r':
        case '\n':
          terminal.write('\r\n');
          this.deliver([...this.takeLine(), 0x0a]);
          return;
        case '\x7f':
        case '\b':
          this.erase(1);
          return;
        case '\x15':  // Ctrl-U: the whole line
          this.erase(this.line.length);
          return;
        case '\x17':  // Ctrl-W: the last word
          this.erase(this.lastWordLength());
          return;
        case '\x04':  // Ctrl-D: what is typed so far; on an empty line the end of the input
          this.deliver(this.takeLine());
          return;
        case '\x03':  // Ctrl-C: the interrupt ends the run, no report, nothing more written
          terminal.write('^C');
          this.end({interrupted: true});
          return;
        case '\x1a':  // Ctrl-Z and Ctrl-\: the page has no job control and no core dumps
        case '\x1c':
          return;
        default:
          this.append(character);
      }
    }

    append(character) {
      const bytes = encoder.encode(character);
      const length = this.line.reduce((sum, typed) => sum + typed.bytes.length, 0);
      if (length + bytes.length > kLineLimit) return;
      const echo = echoOf(character);
      this.line.push({bytes, echo});
      terminal.write(echo);
    }

    erase(count) {
      for (let i = 0; i < count && this.line.length > 0; ++i) {
        const width = this.line.pop().echo.length;
        terminal.write('\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width));
      }
    }

    lastWordLength() {
      let count = 0;
      const blank = (typed) => typed.echo === ' ' || typed.echo === '\t';
      while (count < this.line.length && blank(this.line[this.line.length - 1 - count])) ++count;
      while (count < this.line.length && !blank(this.line[this.line.length - 1 - count])) ++count;
      return count;
    }

    takeLine() {
      const bytes = this.line.flatMap((typed) => [...typed.bytes]);
      this.line = [];
      return bytes;
    }

    deliver(bytes) {
      this.delivered.push(Uint8Array.from(bytes));
      this.serveRead();
    }

    serveRead() {
      if (this.pendingRead === null || this.delivered.length === 0) return;
      const {size, resolve} = this.pendingRead;
      this.pendingRead = null;
      const head = this.delivered[0];
      if (head.length <= size) {
        this.delivered.shift();
        resolve(head);
      } else {
        this.delivered[0] = head.subarray(size);
        resolve(head.subarray(0, size));
      }
    }

    end(ending) {
      if (this.ended) return;
      this.ended = true;
      // A read still waiting is never answered: the module sleeps in it for good.
      this.pendingRead = null;
      this.onEnd(ending);
    }
  }

  /// The notice below the screen: how the run ended.
  function describe(ending) {
    if (ending.failed) return 'Программу не удалось запустить: ' + ending.failed;
    if (ending.interrupted) {
      return 'Работа прервана клавишами Ctrl-C: без сообщения об ошибке, как при прерывании в ' +
          'терминале.';
    }
    const report = ending.report.trim().split(/\r\n/).join(' ');
    if (report === '') {
      return `Работа завершена: Stop - Program terminated. Код завершения ${ending.status}.`;
    }
    return `Работа завершена сообщением об ошибке: ${report}. Код завершения ${ending.status}.`;
  }

  let run = null;

  function showEnd(ending) {
    endText.textContent = describe(ending);
    restartButton.hidden = false;
    terminal.write('\x1b[?25l');  // nothing more is read: no cursor
    restartButton.focus();
  }

  function start() {
    terminal.reset();
    endText.textContent = 'Программа работает: вводите ответы в окне терминала.';
    restartButton.hidden = true;
    const thisRun = new Run((ending) => {
      if (run === thisRun) showEnd(ending);
    });
    run = thisRun;
    terminal.focus();
    const fail = (error) => thisRun.end({failed: String(error)});
    createThermocheck({arguments: ['--utf-8'], terminal: thisRun, onAbort: fail}).catch(fail);
  }

  terminal.onData((data) => {
    if (run !== null) run.type(data);
  });
  restartButton.addEventListener('click', start);
  start();
})();
