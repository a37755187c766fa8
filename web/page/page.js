// The page: the program's module run in the transcript and the input field, with the buttons for
// the keys a phone has not (end of input, interrupt), a fresh start and the saved transcript.
// Served over HTTP it installs its service worker, so that it opens again without a network.
//
// The served page holds this script, bundled with its modules, in the document itself, right
// after the form: the field answers Enter from the moment it shows, however long the program
// takes to arrive, and a line entered meanwhile waits for it. (The form's method is "dialog" as
// well, which never submits outside a dialog: no Enter ever leaves the page.)
import {CatchUp} from './catch_up.js';
import {Run} from './run.js';
import {kHeadKey} from './session_record.js';
import {Transcript} from './transcript.js';

const byId = (id) => document.getElementById(id);
const controls = byId('controls');
const field = byId('line');
const endInputButton = byId('end-input');
const interruptButton = byId('interrupt');
const restartButton = byId('restart');
const saveButton = byId('save');
const runState = byId('run-state');
const saveState = byId('save-state');
const endingSaid = byId('ending-said');
const announcer = byId('catch-up');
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
// A tab with a session to bring back heard its opening screen before: the field is named by
// its label alone.
let kept = false;
try {
  kept = sessionStorage.getItem(kHeadKey) !== null;
} catch {
  // Storage refused: nothing to bring back.
}
if (kept) field.setAttribute('aria-labelledby', 'line-label');
if (document.activeElement === null || document.activeElement === document.body) {
  field.focus({preventScroll: true});
}
// An ending by a button gives the field a name of its own (see onEnd); once the field is left,
// it has its label again. (Its hint never changes: a description changed, even while the field
// is not focused, is said again by a screen reader when the field next takes the focus.)
field.addEventListener('blur', () => field.removeAttribute('aria-labelledby'));

/// The page's own announcer: one message at a time, gone once said, so that browse mode never
/// meets it again.
let clearAnnouncer = null;
function announce(text) {
  const message = document.createElement('p');
  message.textContent = text;
  announcer.replaceChildren(message);
  clearTimeout(clearAnnouncer);
  clearAnnouncer = setTimeout(() => announcer.replaceChildren(), 15000);
}

// Each tells the other: the catch-up is made first, so that it is there for the transcript's
// first arrival; it quiets the transcript only at a key press or a `say`, once both are made.
// eslint-disable-next-line no-use-before-define
const catchUp = new CatchUp((quiet) => quiet ? transcript.beginQuiet() : transcript.endQuiet(),
                            announce);
const transcript =
    new Transcript(byId('opening'), byId('log'), (text, announced) => {
      // eslint-disable-next-line no-use-before-define
      endingArrivals?.push(text);
      // What a reload brings back was heard before.
      // eslint-disable-next-line no-use-before-define
      if (!keeper?.restoring) catchUp.arrived(text, {told: !announced});
      followOutput();
    });
document.addEventListener('keydown', (event) => {
  catchUp.keyPressed();
  fieldBeforeKey(event);
}, {capture: true});

// New output keeps the field and the buttons in view, unless the reader has scrolled back:
// whether the field was in view is known from the last frame drawn, and the page scrolls at
// the next one, so that no line makes the browser lay out the page at once.
let following = true;
new IntersectionObserver(([entry]) => {
  following = entry.isIntersecting;
}, {rootMargin: '0px 0px 16px 0px'}).observe(controls);
let scrollPending = false;
// A control that takes the focus is brought whole into view, its focus ring too (its scroll
// margin): a browser leaves one it finds partly in view where it is, cut by the window's edge.
controls.addEventListener('focusin', ({target}) => target.scrollIntoView({block: 'nearest'}));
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
// How long after the log's last lines the ending's notice is said, so that it comes after them.
const kNoticeAfter = 600;
let noticeTimer = null;  // until then; a key not taken says the notice itself

/// How the run ended, without saying again what the log has just said: the notice below the
/// buttons, with how to start again, and the saved transcript's last line of the run.
function describe(ending) {
  if (ending.earlierRelease) return 'Запуск прежней версии страницы.';
  if (ending.failed) return 'Программу не удалось запустить: ' + ending.failed;
  if (ending.interrupted) return 'Работа прервана (как в терминале, без сообщения об ошибке).';
  if (ending.report.trim() === '') return `Работа завершена. Код завершения ${ending.status}.`;
  return 'Работа завершена с ошибкой; сообщение о ней — в протоколе выше. ' +
      `Код завершения ${ending.status}.`;
}

/// The service worker, which stores the site for a reload without a network, and the manifest:
/// both once the program is first ready, so that they take nothing from the way there.
function installSite() {
  // The manifest too, which makes the page installable: what it names is fetched after it.
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page works as before; it only does not open offline.
  });
}

// The tab's session, kept for a reload by its keeper (session_keeper.js), a script of its own:
// fetched at once when the tab has a session to bring back, and otherwise once the program is
// ready, so that none of it is on the way to the program. Until it has come, what the runs are
// given and show is noted here, and handed to it (SessionKeeper.adopt).
let keeper = null;
let run = null;
const early = {ended: [], acts: [], arrivals: []};
transcript.onAdded = (pieces) => early.arrivals.push(pieces.map(({kind, text}) => [kind, text]));

/// A notice of the session's (that it came back, or will not be kept): shown, and said once.
function tellSession(notice) {
  byId('log').removeAttribute('aria-hidden');
  whenLoaded(() => {
    runState.textContent = notice;
    // Said once the log shown again has reached the screen reader, which would drop a message
    // that comes with it.
    afterNextFrame(() => setTimeout(() => announce(notice), kNoticeAfter));
  });
}

/// The keeper, once its script has come (null if it could not: the session is then not kept).
function loadKeeper() {
  return new Promise((loaded) => {
    const script = document.createElement('script');
    script.src = 'thermocheck-session.js';
    script.onload = () => {
      // The script declares thermocheckSession; the program's digest is put here when the site
      // is built.
      // eslint-disable-next-line no-undef
      keeper = new thermocheckSession.SessionKeeper(THERMOCHECK_PROGRAM_DIGEST, transcript,
                                                    tellSession);
      loaded(keeper);
    };
    script.onerror = () => loaded(null);
    document.head.append(script);
  });
}

/// Gives the run under way the student's act (Run's enter, endInput or interrupt): before the
/// keeper has come, noted for it.
function give(act, text) {
  if (keeper === null && !run.ended) early.acts.push([act, text]);
  run[act](text);
}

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

/// A key pressed on «Сохранить протокол» just used (where Firefox gives the focus back when its
/// downloads panel closes) takes the field back at once, so that the key goes to the field (a
/// key's text goes where the focus is once its keydown is over).
let fieldAfterSave = false;
// What an ending button brought, said with the notice (see onEnd); null when none was pressed.
let endingArrivals = null;
function fieldBeforeKey(event) {
  if (event.key === 'Tab' || event.key === 'Shift' || event.ctrlKey || event.altKey ||
      event.metaKey) {
    return;
  }
  if (event.target === field) fieldAfterSave = false;
  if (!fieldAfterSave || document.activeElement !== saveButton) return;
  focusField();
  if (event.key === 'Enter') {
    // As in the field: the line sent, or a fresh start after the end; never a second click.
    event.preventDefault();
    controls.requestSubmit();
  }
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
  let thisRun = null;
  const options = {
    onReady: () => {
      loading.hidden = true;
      if (programReady) return;
      programReady = true;
      // The moment any engine's measure can read (measure_engines.mjs).
      performance.mark('program ready');
      installSite();
      if (keeper === null) loadKeeper().then((kept) => kept?.adopt(run, early));
    },
    onWaiting: () => {
      if (focusAtRead) focusField();
    },
    // The focus stays in the field, or comes back to it from the button that ended the run, so
    // that a key typed next is the field's and is answered: a screen reader on a button would
    // take it for a command of its own.
    //
    // Ended by a button, the report and the notice are heard first, as the field's name, with
    // the focus move: a screen reader says a focus change whole and first, where it would cut
    // a live message short to say the field. The run's last arrival went where the log is not
    // live (see the buttons), and a key that cuts the name short has the report said again.
    onEnd: (ending) => {
      if (keeper === null) {
        early.ended.push([ending, early.arrivals]);
        early.acts = [];
        early.arrivals = [];
      }
      if (run !== thisRun) return;
      const notice = describe(ending);
      const said = `${notice} ${kHowToRestart}`;
      transcript.endRun(notice);
      const brought = endingArrivals;
      endingArrivals = null;
      // Said by the page after the log's last lines (kNoticeAfter).
      let tell = said;
      if (brought !== null) transcript.endQuiet();
      if (brought !== null && focusAtRead && document.activeElement !== field) {
        endingSaid.textContent = [...brought, said].join(' ');
        field.setAttribute('aria-labelledby', 'ending-said line-label');
        catchUp.arrived(said);
        focusField();
        tell = null;
      } else if (brought !== null) {
        // (A button that took no focus: what it brought is said by the page.)
        tell = [...brought, said].join(' ');
      }
      focusAtRead = false;
      afterNextFrame(() => {
        if (run !== thisRun) return;
        // (Firefox tells a screen reader of a long log's addition a few hundred ms late.)
        if (tell !== null) {
          noticeTimer = setTimeout(() => run === thisRun && catchUp.arrived(tell, {told: true}),
                                   kNoticeAfter);
        }
        showEnded(said);
      });
    },
    openingShown: first,
  };
  thisRun = keeper ? keeper.newRun(options, replay) : new Run(transcript, options);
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

/// A fresh start, after the end: the earlier runs stay above, the focus in the field. What a
/// screen reader says of it is the new run's title and the program's prompt (after the field,
/// when it takes the focus from «Начать заново»).
let restarting = false;
function restart() {
  if (restarting || !run.ended) return;
  restarting = true;
  field.removeAttribute('aria-labelledby');
  field.value = '';
  endInputButton.hidden = false;
  interruptButton.hidden = false;
  focusField();
  catchUp.forget();
  transcript.startRun();
  start(false);
  // The button goes a frame later: a screen reader that finds the object it is on gone
  // moves on by itself, silently, and would not say the field then.
  afterNextFrame(() => {
    if (!run.ended) restartButton.hidden = true;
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
const sayNotTaken = () => {
  clearTimeout(noticeTimer);
  catchUp.say(`${kNotTaken} ${runState.textContent}`);
};

/// Where the saved transcript went, and its name.
const savedAs = (name) => `Протокол сохранён в папку загрузок браузера, файл ${name}.`;

// After the end, Enter in the field starts anew (nothing is lost: the run stays in the
// transcript); any other typing is not taken, and the student hears why.
controls.addEventListener('submit', (event) => {
  event.preventDefault();
  if (run.ended) {
    restart();
  } else {
    catchUp.lineSent();
    give('enter', takeLine());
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
      give('endInput', '');
    }
  } else if (key === 'c' && field.selectionStart === field.selectionEnd &&
             String(window.getSelection()) === '') {
    // With text selected, Ctrl-C is the copy it always is.
    event.preventDefault();
    if (run.ended) {
      sayNotTaken();
    } else {
      give('interrupt', takeLine());
    }
  }
});

// The ending buttons leave the focus where they are until the program has answered: then it
// goes back to the field, once, whether the program waits for more or the run has ended.
// What they end with goes where the log is not live: the field's name says it (see onEnd).
endInputButton.addEventListener('click', () => {
  if (run.ended) return;
  focusAtRead = true;
  endingArrivals = [];
  transcript.beginQuiet();
  give('endInput', takeLine());
});
interruptButton.addEventListener('click', () => {
  if (run.ended) return;
  focusAtRead = true;
  endingArrivals = [];
  transcript.beginQuiet();
  give('interrupt', takeLine());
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
  // The dialogue goes on in the field (Firefox's downloads panel, which takes the focus, gives
  // it back there when it closes); the student hears where the file went, once.
  fieldAfterSave = true;
  saveState.textContent = savedAs(link.download);
  focusField();
  afterNextFrame(() => catchUp.say(saveState.textContent));
});

/// A reload brings the tab's session back: the earlier runs shown, the run under way at the
/// prompt it was at, or the end it had come to.
function restore() {
  // What comes back was heard before: the log is hidden from a screen reader until the notice
  // says it is back, and then comes as a log of its own, whose lines no reader says as new.
  byId('log').setAttribute('aria-hidden', 'true');
  const session = keeper.restore(describe);
  if (!session.ended && !keeper.restoring) byId('log').removeAttribute('aria-hidden');
  if (session.ended) {
    run = {ended: true};
    showEnded('');
    whenLoaded(() => afterNextFrame(() => tellSession(session.notice)));
  } else {
    start(session.first, session.replay);
  }
}

if (kept) {
  // What is typed while the keeper comes waits for the run it brings.
  const typed = [];
  run = {ended: false};
  for (const act of ['enter', 'endInput', 'interrupt']) run[act] = (text) => typed.push([act, text]);
  loadKeeper().then((loaded) => {
    if (loaded === null) {
      start(true);
    } else {
      restore();
    }
    for (const [act, text] of typed) if (!run.ended) run[act](text);
  });
} else {
  start(true);
}
