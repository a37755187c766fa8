// What a key press cut off, said again once the student stops typing. A screen reader stops
// speaking at every key press and drops the live messages it has not begun (Orca: "Flushing live
// region messages"), so a student who types ahead never hears the answers that came meanwhile.
// An arrival counts as cut off when a key is pressed within `cutWithin` ms of its coming: too
// soon for the reader to have said more than its first words (it starts about 150 ms after an
// addition). Later keys interrupt what the student has begun to hear and chose to type over,
// as at any screen reader. Once an arrival is cut off, the log goes quiet (the arrivals after
// it go where they are shown but not announced) and every arrival after it waits too; when no
// key has come for `quietFor` ms, all that waited is said in order as one message of the page's
// announcer, and the log is live again. The message can be cut off in its turn, and is then
// said again in the same way.

export class CatchUp {
  #quiet;
  #announcer;
  #cutWithin;
  #quietFor;
  #keptFor;
  #recent = [];  // {text, at}: what was said lately, which a key press would cut off
  #waiting = [];  // the texts to say once the typing stops, in order
  #timer = null;
  #clearTimer = null;
  #lastSaid = '';

  /// `quiet(true)` makes the log quiet, `quiet(false)` live again; `announcer` is an empty
  /// live region of the page's own.
  constructor(quiet, announcer, {cutWithin = 1000, quietFor = 700, keptFor = 15000} = {}) {
    this.#quiet = quiet;
    this.#announcer = announcer;
    this.#cutWithin = cutWithin;
    this.#quietFor = quietFor;
    this.#keptFor = keptFor;
  }

  /// An arrival was added to the log; `text` is what a screen reader says of it.
  arrived(text) {
    if (text === '') return;
    if (this.#waiting.length > 0) {
      this.#waiting.push(text);  // the log is quiet: it is said with what waits before it
    } else {
      const now = performance.now();
      this.#recent = this.#recent.filter(({at}) => now - at < this.#cutWithin);
      this.#recent.push({text, at: now});
    }
  }

  /// Something the page wants heard once the typing stops.
  say(text) {
    if (!this.#waiting.includes(text)) this.#waiting.push(text);
    this.#quiet(true);
    this.#restartTimer();
  }

  keyPressed() {
    const now = performance.now();
    const cut = this.#recent.filter(({at}) => now - at < this.#cutWithin);
    this.#recent = [];
    if (cut.length > 0) {
      this.#waiting.unshift(...cut.map(({text}) => text));
      this.#quiet(true);
    }
    if (this.#waiting.length > 0) this.#restartTimer();
  }

  #restartTimer() {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.#sayWaiting(), this.#quietFor);
  }

  #sayWaiting() {
    this.#timer = null;
    let text = this.#waiting.join(' ');
    this.#waiting = [];
    // A screen reader takes a live message the same as the one before it for a duplicate
    // event, and drops it (Orca: "believed to be duplicate message"); a word joiner, which is
    // never heard, tells the two apart.
    if (text === this.#lastSaid) text += '\u2060';
    this.#lastSaid = text;
    this.#quiet(false);
    const message = document.createElement('p');
    message.textContent = text;
    this.#announcer.replaceChildren(message);
    this.#recent.push({text, at: performance.now()});
    // Gone once said, so that browse mode never meets it again.
    clearTimeout(this.#clearTimer);
    this.#clearTimer = setTimeout(() => this.#announcer.replaceChildren(), this.#keptFor);
  }
}
