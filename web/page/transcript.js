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
// A piece of an arrival is {kind, text}: kind 'output' or 'error' (the program's two streams)
// or 'echo' (the terminal's echo of typed text) or 'title' (the line «Запуск 2» that opens a
// later run's first arrival). The first run's opening screen is the document's own, drawn by the
// served page from the same lines (linesOf) before any script has run.
//
// A later run's first arrival is its title, a heading that browse mode reaches by its key, and
// the opening screen again, folded but for what the program waits for: it goes where the log is
// not live (a live heading is announced twice, alone and with the lines after it), and the page
// says its title and prompt itself. The saved transcript is the text of every run as the
// program wrote it, unfolded, each title on a line of its own and each run's ending said.

/// The lines of `pieces`, each {text, parts: [{language, text}], language, blank, continued}:
/// its text with its line end, if it has one. `lineOpen`: the line shown last has no line end
/// yet, so the first line continues it. Returns the lines and whether the last is left open.
export function linesOf(pieces, lineOpen) {
  const lines = [];
  let line = null;
  for (const {kind, text} of pieces) {
    const language = kind === 'error' ? 'en' : 'ru';
    for (const part of text.split(/(?<=\n)/)) {
      if (line === null) {
        line = {text: '', parts: [], language, continued: lineOpen, title: kind === 'title'};
        lineOpen = false;
      }
      line.text += part;
      line.parts.push({language, text: part});
      if (part.endsWith('\n')) {
        lines.push(line);
        line = null;
      }
    }
  }
  if (line !== null) {
    lines.push(line);
    lineOpen = true;
  }
  for (const each of lines) each.blank = /^\s*$/.test(each.text);
  return {lines, lineOpen};
}

/// What a screen reader says of an arrival of `lines`: their text, blank ones left out.
export function spokenText(lines) {
  return lines.filter(({blank}) => !blank).map(({text}) => text.trim()).join(' ');
}

/// The title line of run number `run`.
function runTitle(run) {
  return `Запуск ${run}\n`;
}

/// Where the last paragraph of `lines` begins: the non-blank lines after the last blank one
/// before them (for an opening screen, what the program waits for).
export function lastParagraphStart(lines) {
  let end = lines.length;
  while (end > 0 && lines[end - 1].blank) --end;
  let start = end;
  while (start > 0 && !lines[start - 1].blank) --start;
  return start;
}

/// What a screen reader is told of a later run's first arrival: its title and the paragraph
/// that says what the program waits for.
export function runStartSpoken(lines) {
  return spokenText([lines[0], ...lines.slice(Math.max(1, lastParagraphStart(lines)))]);
}

/// `text` with its open line closed, and then `line`.
function withLine(text, line) {
  return (text === '' || text.endsWith('\n') ? text : text + '\n') + line;
}

/// The saved transcript: every run as the program wrote it, each run's title (once there are
/// several) on a line of its own, each run's ending said in a line of its own as the page says
/// it, and the text ending with a line end.
export class SavedText {
  #text;  // after the first run's title
  #runs = 1;

  /// `opening`: what the first run has shown before its first arrival.
  constructor(opening) {
    this.#text = opening;
  }

  /// The lines of an arrival (linesOf), a later run's title first.
  add(lines) {
    for (const {text} of lines) this.#text += text;
  }

  /// A later run begins, after the ending of the one before (endRun), which closed its line.
  startRun() {
    ++this.#runs;
  }

  endRun(notice) {
    this.#text = withLine(this.#text, notice + '\n');
  }

  text() {
    return withLine((this.#runs > 1 ? runTitle(1) : '') + this.#text, '');
  }
}

/// The lines put in `into`, each an element holding its text and line end, so that the text
/// shown is the transcript; the lines of a report are grouped in one English element.
function render(lines, into) {
  for (const line of lines) {
    const element = document.createElement('span');
    for (const {language, text} of line.parts) {
      if (language === line.language) {
        element.append(text);
      } else {
        const span = document.createElement('span');
        span.lang = language;
        span.textContent = text;
        element.append(span);
      }
    }
    if (line.title) {
      const heading = document.createElement('h3');
      heading.className = 'run-title';
      heading.textContent = line.text;
      into.append(heading);
      continue;
    }
    if (line.blank) {
      element.className = line.continued ? 'blank continued' : 'blank';
      element.setAttribute('aria-hidden', 'true');
    } else if (line.continued) {
      // A line that an earlier arrival left open; the program starts each output with a line
      // end or a blank record, so only a fault would show text here, on a line of its own.
      element.className = 'continued';
    }
    const group = into.lastElementChild;
    if (line.language === 'en' && group?.lang === 'en') {
      group.append(element);
    } else if (line.language === 'en') {
      const report = document.createElement('span');
      report.lang = 'en';
      report.append(element);
      into.append(report);
    } else {
      into.append(element);
    }
  }
}

/// The fold of a later run's opening screen, which the first run shows whole.
export const kFoldedOpening = 'Заставка программы, как в запуске 1';

/// The arrivals that one group of the log holds (see #append).
const kGroupSize = 40;

export class Transcript {
  #opening;
  #element;
  #onArrival;
  #decoders = new Map();  // one UTF-8 decoder a stream: a character may span two writes
  #pending = [];  // pieces written since the last addition
  #carriageReturn = new Map();  // a CR that ended a write, its LF still to come
  #lineOpen;  // the last line shown is open
  #groupLines = 0;  // the lines of the last group of arrivals
  #runs = 1;
  #title = null;  // a later run's title, until its first arrival
  #quietGroup = null;  // the group that arrivals go into while the student types ahead
  #groupEnded = false;  // the last group takes no more arrivals
  #saved;
  /// Told of the pieces of each arrival as it is added, before any run's title (the tab's
  /// session keeps them).
  onAdded = null;

  /// `opening` holds the first run's opening screen, as the document declares it, and `element`
  /// is the log after it; `onArrival(text, announced)` is told of each arrival added to the log,
  /// with what a screen reader says of it, and whether the log announces it (a later run's
  /// first arrival it does not: the page says it).
  constructor(opening, element, onArrival) {
    this.#opening = opening;
    this.#element = element;
    this.#onArrival = onArrival;
    const shown = opening.textContent;
    this.#lineOpen = shown !== '' && !shown.endsWith('\n');
    this.#saved = new SavedText(shown);
  }

  /// A later run: what it writes goes on after the earlier ones, its first arrival opened by
  /// its title; the first run, kept above it, is given one too.
  startRun() {
    if (this.#runs === 1) {
      const first = document.createElement('h3');
      first.className = 'run-title';
      first.textContent = runTitle(1);
      this.#opening.prepend(first);
    }
    this.flush();
    this.#saved.startRun();
    ++this.#runs;
    this.#decoders.clear();
    this.#carriageReturn.clear();
    this.#lineOpen = false;
    this.#title = runTitle(this.#runs);
  }

  /// While the student types ahead, arrivals go into a group of the log that is not live, made
  /// now, empty, so that adding it is no message: a screen reader decides whether an object is
  /// live when it first meets it, and would not see a region turned off later.
  beginQuiet() {
    if (this.#quietGroup === null) this.#newQuietGroup();
  }

  #newQuietGroup() {
    this.#settleLastGroup();
    this.#quietGroup = document.createElement('div');
    this.#quietGroup.setAttribute('aria-live', 'off');
    this.#element.append(this.#quietGroup);
    this.#groupLines = 0;
  }

  /// The arrivals after this go into a new group, live as the log is.
  endQuiet() {
    this.#quietGroup = null;
    this.#groupEnded = true;
  }

  /// The program's bytes of `kind` ('output' or 'error'), UTF-8 with CR LF line ends.
  write(kind, bytes) {
    if (!this.#decoders.has(kind)) this.#decoders.set(kind, new TextDecoder('utf-8'));
    let text = this.#decoders.get(kind).decode(bytes, {stream: true});
    if (this.#carriageReturn.get(kind)) text = '\r' + text;
    this.#carriageReturn.set(kind, text.endsWith('\r'));
    if (text.endsWith('\r')) text = text.slice(0, -1);
    // The line ends show as line breaks; a lone CR, which the program never writes, is dropped.
    text = text.replace(/\r\n/g, '\n').replace(/\r/g, '');
    if (text === '') return;
    if (this.#pending.length === 0) queueMicrotask(() => this.flush());
    this.#pending.push({kind, text});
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
      this.#pending.push({kind: 'echo', text});
    } else {
      this.#add([{kind: 'echo', text}]);
    }
  }

  /// How the run ended, as the page says it: a line of the saved transcript.
  endRun(notice) {
    this.flush();
    this.#saved.endRun(notice);
  }

  /// The saved transcript (SavedText).
  text() {
    this.flush();
    return this.#saved.text();
  }

  flush() {
    if (this.#pending.length === 0) return;
    const pieces = this.#pending;
    this.#pending = [];
    this.#add(pieces);
  }

  /// One arrival in the log.
  #add(pieces) {
    this.onAdded?.(pieces);
    const arrival = document.createElement('div');
    const title = this.#title;
    if (title !== null) {
      this.#title = null;
      arrival.className = 'run-start';
      pieces = [{kind: 'title', text: title}, ...pieces];
    }
    const {lines, lineOpen} = linesOf(pieces, this.#lineOpen);
    this.#lineOpen = lineOpen;
    this.#saved.add(lines);
    if (title === null) {
      render(lines, arrival);
      this.#append(arrival, lines.length);
      this.#onArrival(spokenText(lines), true);
      return;
    }
    // The opening screen again, folded between the title and what the program waits for.
    const start = lastParagraphStart(lines);
    render(lines.slice(0, 1), arrival);
    if (start > 1) {
      const folded = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = kFoldedOpening;
      folded.append(summary);
      render(lines.slice(1, start), folded);
      arrival.append(folded);
    }
    render(lines.slice(Math.max(1, start)), arrival);
    // Where the log is not live, in a group of its own; the arrivals after it go on in another,
    // quiet still if the student is typing ahead.
    const typingAhead = this.#quietGroup !== null;
    this.#newQuietGroup();
    this.#quietGroup.append(arrival);
    this.#groupLines += lines.length;
    if (typingAhead) {
      this.#newQuietGroup();
    } else {
      this.#quietGroup = null;
      this.#groupEnded = true;
    }
    this.#onArrival(runStartSpoken(lines), false);
  }

  /// The arrivals go into groups of a few dozen, so that the browser lays out a new one among
  /// a few elements, whatever the length of the transcript. A full group is settled: out of
  /// view, the browser may skip it, holding its place at the height it was last drawn at (or
  /// that of its lines until drawn).
  #append(arrival, lines) {
    const group = this.#quietGroup ?? this.#element.lastElementChild;
    if (group === this.#quietGroup && group !== null) {
      group.append(arrival);
      this.#groupLines += lines;
      // A full group's successor is made at once, empty, as the first was.
      if (group.childElementCount >= kGroupSize) this.#newQuietGroup();
      return;
    }
    if (group !== null && !this.#groupEnded && group.childElementCount < kGroupSize) {
      group.append(arrival);
    } else {
      this.#settleLastGroup();
      const fresh = document.createElement('div');
      fresh.append(arrival);
      this.#element.append(fresh);
      this.#groupLines = 0;
      this.#groupEnded = false;
    }
    this.#groupLines += lines;
  }

  #settleLastGroup() {
    const group = this.#element.lastElementChild;
    if (group === null || group.classList.contains('settled')) return;
    group.style.setProperty('--lines', this.#groupLines);
    group.classList.add('settled');
  }
}
