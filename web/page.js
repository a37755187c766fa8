// The page: the program's module run in the transcript and the input field, with the buttons for
// the keys a phone has not (end of input, interrupt), a fresh start and the saved transcript.
// Served over HTTP it installs its service worker, so that it opens again without a network.
//
// The served page holds this script, bundled with its modules, in the document itself, right
// after the form: the field answers Enter from the moment it shows, however long the program
// takes to arrive, and a line entered meanwhile waits for it. (The form's method is "dialog" as
// well, which never submits outside a dialog: no Enter ever leaves the page.)
import {CatchUp} from './catch_up.js';
import {SessionKeeper} from './session_keeper.js';
import {Transcript} from './transcript.js';

const byId = (id) => document.getElementById(id);
const controls = byId('controls');
const field = byId('line');
const endInputButton = byId('end-input');
const interruptButton = byId('interrupt');
const restartButton = byId('restart');
const saveButton = byId('save');
const runState = byId('run-state');
const loading = byId('loading');

/// Runs `then` in a task after the next frame has been drawn (at once in a tab out of view,
/// which draws no frames). A screen reader is told of a focus move at the frame after it, so
/// what changes at this task reaches it once the focus has moved.
function afterNextFrame(then) {
  if (document.hidden) {
    then();
  } else {
    requestAnimationFrame(() => setTimeout(then));
  }
}

// The field has the focus at once, so that typed keys go to it and a screen reader starts
// there. Until it first loses the focus it is named by the opening screen above it as well as
// by its label (aria-labelledby in the markup): a screen reader says the screen with the field
// when the page opens, as a focus change, which it never drops however far behind it is, as it
// may an addition to a live region while a document loads; and every reader says a name, where
// some never say a description. Later returns to the field say only its label and its hint: a
// screen reader ignores a name changed while the object is not focused. The page stays at its
// top, as the autofocus attribute would not leave it on a phone.
if (document.activeElement === null || document.activeElement === document.body) {
  field.focus({preventScroll: true});
}
field.addEventListener('blur', () => field.removeAttribute('aria-labelledby'), {once: true});

const transcript =
    new Transcript(byId('opening'), byId('log'), (text) => {
      // What a reload brings back was heard before.
      if (!keeper.restoring) catchUp.arrived(text);
      followOutput();
    });
const catchUp = new CatchUp((quiet) => quiet ? transcript.beginQuiet() : transcript.endQuiet(),
                            byId('catch-up'));
document.addEventListener('keydown', () => catchUp.keyPressed(), {capture: true});

// New output keeps the field and the buttons in view, unless the reader has scrolled back:
// whether the field was in view is known from the last frame drawn, and the page scrolls at
// the next one, so that no line makes the browser lay out the page at once.
let following = true;
new IntersectionObserver(([entry]) => {
  following = entry.isIntersecting;
}, {rootMargin: '0px 0px 16px 0px'}).observe(controls);
let scrollPending = false;
function followOutput() {
  if (!following || scrollPending) return;
  scrollPending = true;
  requestAnimationFrame(() => {
    scrollPending = false;
    controls.scrollIntoView({block: 'nearest'});
  });
}

const kHowToRestart = 'Чтобы начать заново, нажмите Enter.';
// Said when a key comes after the end; not the notice word for word, which a screen reader
// would take for the same message again and drop.
const kNotTaken = 'Ввод не принят.';

/// The notice below the buttons: how the run ended, without saying again what the log
/// has just said, and how to start again.
function describe(ending) {
  if (ending.failed) return 'Программу не удалось запустить: ' + ending.failed;
  if (ending.interrupted) {
    return `Работа прервана, без сообщения об ошибке, как в терминале. ${kHowToRestart}`;
  }
  if (ending.report.trim() === '') {
    return `Работа завершена. Код завершения ${ending.status}. ${kHowToRestart}`;
  }
  return 'Работа завершена сообщением об ошибке, оно в протоколе выше. ' +
      `Код завершения ${ending.status}. ${kHowToRestart}`;
}

/// The service worker, which stores the site for a reload without a network: installed once
/// the program is first ready, so that its script and its copies of the files take nothing from
/// the way there.
function installWorker() {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page works as before; it only does not open offline.
  });
}

// The tab's session, kept for a reload; the program's digest is put here when the site is built.
// eslint-disable-next-line no-undef
const keeper = new SessionKeeper(THERMOCHECK_PROGRAM_DIGEST, transcript, (notice) => {
  whenLoaded(() => runState.textContent = notice);
});

let run = null;
let programReady = false;  // the program has been ready once
let focusAtRead = false;  // the field takes the focus back when the program next waits

/// The program starts once the document has loaded: the page is drawn and ready for typing
/// first, and the module's work does not hold that back.
function whenLoaded(then) {
  if (document.readyState === 'complete') {
    then();
  } else {
    window.addEventListener('load', then, {once: true});
  }
}

/// The field takes the focus, unless it has it: at most one move, and only to the field, which
/// never goes away.
function focusField() {
  focusAtRead = false;
  if (document.activeElement !== field) field.focus();
}

/// The buttons and the notice after a run's end.
function showEnded(notice) {
  restartButton.hidden = false;
  endInputButton.hidden = true;
  interruptButton.hidden = true;
  loading.hidden = true;
  runState.textContent = notice;
}

/// A run, the `first` one that the document's opening screen is of, given `replay` (the acts
/// of the run that a reload cut short) before the student's own.
function start(first, replay = null) {
  loading.hidden = false;
  runState.textContent = '';
  const thisRun = keeper.newRun({
    onReady: () => {
      loading.hidden = true;
      if (programReady) return;
      programReady = true;
      // The moment any engine's measure can read (measure_engines.mjs).
      performance.mark('program ready');
      installWorker();
    },
    onWaiting: () => {
      if (focusAtRead) focusField();
    },
    // The focus stays in the field, or comes back to it from the button that ended the run, so
    // that a key typed next is the field's and is answered: a screen reader on a button would
    // take it for a command of its own.
    onEnd: (ending) => {
      if (run !== thisRun) return;
      if (focusAtRead) focusField();
      afterNextFrame(() => showEnded(describe(ending)));
    },
    openingShown: first,
  }, replay);
  run = thisRun;
  const fail = (error) => thisRun.end({failed: String(error)});
  whenLoaded(() => {
    if (thisRun.ended) return;
    try {
      // The program's module, a script of its own, declares createThermocheck.
      createThermocheck({arguments: ['--utf-8'], terminal: thisRun, onAbort: fail}).catch(fail);
    } catch (error) {
      fail(error);  // the module did not load
    }
  });
}

/// A fresh start, after the end: the earlier runs stay above, the focus in the field.
let restarting = false;
function restart() {
  if (restarting || !run.ended) return;
  restarting = true;
  field.removeAttribute('aria-labelledby');
  field.value = '';
  endInputButton.hidden = false;
  interruptButton.hidden = false;
  focusField();
  transcript.startRun();
  start(false);
  // The button goes a frame later: a screen reader that finds the object it is on gone
  // moves on by itself, silently, and would not say the field then.
  afterNextFrame(() => {
    restartButton.hidden = true;
    restarting = false;
  });
}

/// The field's text, which leaves the field as the terminal's line does.
function takeLine() {
  const text = field.value;
  field.value = '';
  return text;
}

/// A key after the end: not taken, and the student hears why and how to start again.
const sayNotTaken = () => catchUp.say(`${kNotTaken} ${runState.textContent}`);

// After the end, Enter in the field starts anew (nothing is lost: the run stays in the
// transcript); any other typing is not taken, and the student hears why.
controls.addEventListener('submit', (event) => {
  event.preventDefault();
  if (run.ended) {
    restart();
  } else {
    run.enter(takeLine());
  }
});
field.addEventListener('beforeinput', (event) => {
  // Enter comes here too, as a line break, before the form's submission.
  if (!run.ended || event.inputType.startsWith('insertLineBreak') ||
      event.inputType === 'insertParagraph') {
    return;
  }
  event.preventDefault();
  sayNotTaken();
});

field.addEventListener('keydown', (event) => {
  if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
  const key = event.code === 'KeyD' || event.key === 'd' ? 'd' :
              event.code === 'KeyC' || event.key === 'c' ? 'c' : '';
  if (key === 'd' && field.value === '') {
    event.preventDefault();
    if (run.ended) {
      sayNotTaken();
    } else {
      run.endInput('');
    }
  } else if (key === 'c' && field.selectionStart === field.selectionEnd &&
             String(window.getSelection()) === '') {
    // With text selected, Ctrl-C is the copy it always is.
    event.preventDefault();
    if (run.ended) {
      sayNotTaken();
    } else {
      run.interrupt(takeLine());
    }
  }
});

// The ending buttons leave the focus where they are until the program has answered: then it
// goes back to the field, once, whether the program waits for more or the run has ended.
endInputButton.addEventListener('click', () => {
  focusAtRead = true;
  run.endInput(takeLine());
});
interruptButton.addEventListener('click', () => {
  focusAtRead = true;
  run.interrupt(takeLine());
});
restartButton.addEventListener('click', restart);

saveButton.addEventListener('click', () => {
  const now = new Date();
  const stamp = [now.getFullYear(), now.getMonth() + 1, now.getDate(), now.getHours(),
                 now.getMinutes()].map((part) => String(part).padStart(2, '0'));
  const link = document.createElement('a');
  const text = new Blob([transcript.text()], {type: 'text/plain;charset=utf-8'});
  link.href = URL.createObjectURL(text);
  link.download = `thermocheck-${stamp.slice(0, 3).join('-')}-${stamp.slice(3).join('')}.txt`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// A reload brings the tab's session back: the earlier runs shown, the run under way at the
// prompt it was at, or the end it had come to.
const session = keeper.restore();
if (session.ended) {
  run = {ended: true};
  showEnded('');
  whenLoaded(() => afterNextFrame(() => runState.textContent = session.notice));
} else {
  start(session.first, session.replay);
}
