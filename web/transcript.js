// The transcript: everything the program writes and the echo of every typed line, as plain text
// in the page's log element, as a terminal would show it. What the program writes in one go
// (between two reads) is added as one piece, so that a screen reader announces each prompt and
// verdict once and whole; the run-time error reports, which are English, are marked so.
'use strict';

class Transcript {
  /// `element` is the log; `onGrow(following)` is told after each addition whether the reader
  /// was at the end of the log before it, so the page can keep the latest lines in view.
  constructor(element, onGrow) {
    this.element = element;
    this.onGrow = onGrow;
    this.decoders = new Map();  // one UTF-8 decoder a stream: a character may span two writes
    this.pending = [];  // {stream, text} written since the last addition
    this.carriageReturn = new Map();  // a CR that ended a write, its LF still to come
  }

  clear() {
    this.element.replaceChildren();
    this.decoders.clear();
    this.pending = [];
    this.carriageReturn.clear();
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
  /// program wrote before.
  echo(text) {
    this.flush();
    this.add([{stream: 'echo', text}]);
  }

  /// Everything shown so far, as text.
  text() {
    this.flush();
    return this.element.textContent;
  }

  flush() {
    if (this.pending.length === 0) return;
    const pieces = this.pending;
    this.pending = [];
    this.add(pieces);
  }

  add(pieces) {
    const bottom = this.element.getBoundingClientRect().bottom;
    const following = bottom <= window.innerHeight + 2;
    const addition = document.createDocumentFragment();
    for (const {stream, text} of pieces) {
      const last = addition.lastChild;
      if (last !== null && last.dataset.stream === String(stream)) {
        last.textContent += text;
        continue;
      }
      const span = document.createElement('span');
      span.dataset.stream = String(stream);
      if (stream === Transcript.kStandardError) span.lang = 'en';
      span.textContent = text;
      addition.append(span);
    }
    this.element.append(addition);
    this.onGrow(following);
  }
}

Transcript.kStandardError = 2;
