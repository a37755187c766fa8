// The transcript: everything the program writes and the echo of every typed line, in the page's
// log element, as a terminal would show it. Each arrival (the echo of a typed line with what the
// program writes in answer, until its next read) is appended as an element of its own and
// nothing already shown is changed, so that a screen reader announces each arrival once, alone
// and whole. Inside an arrival, a block, each line is an inline element of its own holding its
// line end, so that a screen reader's browse mode reads the transcript line by line (as blocks,
// the lines of one arrival would be announced one by one, out of order, or only the last of
// them). Blank lines show but are hidden from assistive technology: they are spacing, never to
// be read out one by one. The run-time error reports, which are English, are marked so.
//
// The opening screen is the document's own (the program's, put in the page when the site is
// built), shown before the program has started and outside the live log; what the program
// writes before its first read is that screen again, and is not shown twice.
'use strict';

class Transcript {
  /// `opening` holds the opening screen and `element` is the log after it; `onGrow()` is told
  /// after each addition to the log.
  constructor(opening, element, onGrow) {
    this.opening = opening;
    this.element = element;
    this.onGrow = onGrow;
    this.openingText = null;  // what the program writes before its first read
    this.openingLineOpen = false;  // whether its last line has no line end yet
    this.awaited = null;  // the opening screen, until the program of this run has written it
    this.decoders = new Map();  // one UTF-8 decoder a stream: a character may span two writes
    this.pending = [];  // {stream, text} written since the last addition
    this.carriageReturn = new Map();  // a CR that ended a write, its LF still to come
    this.lineOpen = false;  // the last line shown has no line end yet
    this.groupLines = 0;  // the lines of the last group of arrivals
  }

  /// Shows the opening screen, its line ends as \n.
  open(text) {
    this.openingText = text;
    this.opening.replaceChildren();
    this.render([{stream: Transcript.kStandardOutput, text}], this.opening);
    this.openingLineOpen = this.lineOpen;
    this.awaited = text;
  }

  /// A fresh run: the log empties and the opening screen stays, as the next run writes it.
  clear() {
    this.element.replaceChildren();
    this.decoders.clear();
    this.pending = [];
    this.carriageReturn.clear();
    this.lineOpen = this.openingLineOpen;
    this.awaited = this.openingText;
  }

  /// The program's bytes on `stream`, UTF-8 with CR LF line ends.
  write(stream, bytes) {
    if (!this.decoders.has(stream)) this.decoders.set(stream, new TextDecoder('utf-8'));
    let text = this.decoders.get(stream).decode(bytes, {stream: true});
    if (this.carriageReturn.get(stream)) text = '\r' + text;
    this.carriageReturn.set(stream, text.endsWith('\r'));
    if (text.endsWith('\r')) text = text.slice(0, -1);
    // The line ends show as line breaks; a lone CR, which the program never writes, is dropped.
    text = text.replace(/\r\n/g, '\n').replace(/\r/g, '');
    if (text === '') return;
    if (this.pending.length === 0) queueMicrotask(() => this.flush());
    this.pending.push({stream, text});
  }

  /// What the terminal itself shows: the echo of a typed line. It comes after whatever the
  /// program wrote before. Typed while the program waits for it, it opens the arrival of the
  /// program's answer, added at the program's next read, so that a screen reader says the line
  /// and its answer as one message, in that order (as two live additions milliseconds apart,
  /// one engine drops the echo and another may say it after the answer). Typed ahead, it is an
  /// arrival of its own.
  echo(text, answerFollows) {
    this.flush();
    if (answerFollows) {
      this.pending.push({stream: 'echo', text});
    } else {
      this.add([{stream: 'echo', text}]);
    }
  }

  /// Everything shown so far, as text.
  text() {
    this.flush();
    return this.opening.textContent + this.element.textContent;
  }

  flush() {
    if (this.pending.length === 0) return;
    const pieces = this.pending;
    this.pending = [];
    // The run's first arrival of its own output is the opening screen already shown, unless
    // the program said something else (then it is shown, as anything else would be).
    const awaited = this.awaited;
    if (awaited !== null) {
      this.awaited = null;
      if (pieces.every(({stream}) => stream === Transcript.kStandardOutput) &&
          pieces.map(({text}) => text).join('') === awaited) {
        return;
      }
    }
    this.add(pieces);
  }

  /// One arrival in the log.
  add(pieces) {
    const arrival = document.createElement('div');
    const lines = this.render(pieces, arrival);
    this.append(arrival, lines);
    this.onGrow();
  }

  /// An arrival's lines put in `arrival`, each an element holding its text and line end, so
  /// that the text shown is the transcript; the lines of a report are grouped in one English
  /// element. Returns how many lines.
  render(pieces, arrival) {
    let line = null;  // the line being filled, and whether it continues one shown before
    let lines = 0;
    const finish = () => {
      const text = line.element.textContent;
      if (/^\s*$/.test(text)) {
        line.element.className = line.continued ? 'blank continued' : 'blank';
        line.element.setAttribute('aria-hidden', 'true');
      } else if (line.continued) {
        // A line that an earlier arrival left open; the program starts each output with a line
        // end or a blank record, so only a fault would show text here, on a line of its own.
        line.element.className = 'continued';
      }
      const english = line.language === 'en';
      const group = arrival.lastElementChild;
      if (english && group?.lang === 'en') {
        group.append(line.element);
      } else if (english) {
        const report = document.createElement('span');
        report.lang = 'en';
        report.append(line.element);
        arrival.append(report);
      } else {
        arrival.append(line.element);
      }
      ++lines;
      line = null;
    };
    for (const {stream, text} of pieces) {
      const language = stream === Transcript.kStandardError ? 'en' : 'ru';
      for (const part of text.split(/(?<=\n)/)) {
        if (line === null) {
          line = {element: document.createElement('span'), language, continued: this.lineOpen};
          this.lineOpen = false;
        }
        if (language === line.language) {
          line.element.append(part);
        } else {
          const span = document.createElement('span');
          span.lang = language;
          span.textContent = part;
          line.element.append(span);
        }
        if (part.endsWith('\n')) finish();
      }
    }
    if (line !== null) {
      finish();
      this.lineOpen = true;
    }
    return lines;
  }

  /// The arrivals go into groups of a few dozen, so that the browser lays out a new one among
  /// a few elements, whatever the length of the transcript. A full group is settled: out of
  /// view, the browser may skip it, holding its place at the height it was last drawn at (or
  /// that of its lines until drawn).
  append(arrival, lines) {
    let group = this.element.lastElementChild;
    if (group !== null && group.childElementCount < Transcript.kGroupSize) {
      group.append(arrival);
    } else {
      if (group !== null) {
        group.style.setProperty('--lines', this.groupLines);
        group.classList.add('settled');
      }
      group = document.createElement('div');
      group.append(arrival);
      this.element.append(group);
      this.groupLines = 0;
    }
    this.groupLines += lines;
  }
}

Transcript.kStandardOutput = 1;
Transcript.kStandardError = 2;
Transcript.kGroupSize = 40;
