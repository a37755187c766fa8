// The page: the program's module run in the transcript and the input field, with the buttons for
// the keys a phone has not (end of input, interrupt), a fresh start and the saved transcript.
// Served over HTTP it installs its service worker, so that it opens again without a network.
'use strict';

(() => {
  const controls = document.getElementById('controls');
  const field = document.getElementById('line');
  const endInputButton = document.getElementById('end-input');
  const interruptButton = document.getElementById('interrupt');
  const restartButton = document.getElementById('restart');
  const saveButton = document.getElementById('save');
  const runState = document.getElementById('run-state');
  const loading = document.getElementById('loading');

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

  // The opening screen, as the document declares it, is shown at once, and the field has the
  // focus before the document has loaded (this script runs before that ends): a screen reader
  // finds it there when it starts reading the page, and typed keys go to it. The field's
  // description, in the markup, is its hint and the opening screen, so a screen reader says
  // them with the field whenever the field takes the focus; a focus change it never drops,
  // however many events it is behind, as it may an addition to the log while a document loads.
  // The description never changes: a screen reader in Firefox learns of a change only when it
  // next reads the field, after saying it, and says the description again. The page stays at
  // its top, as the autofocus attribute would not leave it on a phone.
  const transcript = new Transcript(
      document.getElementById('opening'), document.getElementById('log'), followOutput);
  transcript.open(document.getElementById('opening-screen').textContent);
  if (document.activeElement === null || document.activeElement === document.body) {
    field.focus({preventScroll: true});
  }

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

  /// The notice below the buttons: how the run ended, without saying again what the log
  /// has just said.
  function describe(ending) {
    if (ending.failed) return 'Программу не удалось запустить: ' + ending.failed;
    if (ending.interrupted) return 'Работа прервана, без сообщения об ошибке, как в терминале.';
    if (ending.report.trim() === '') return `Работа завершена. Код завершения ${ending.status}.`;
    return 'Работа завершена сообщением об ошибке, оно в протоколе выше. ' +
        `Код завершения ${ending.status}.`;
  }

  let run = null;

  /// The program starts once the document has loaded: the page is drawn and ready for typing
  /// first, and the module's work does not hold that back.
  function whenLoaded(then) {
    if (document.readyState === 'complete') {
      then();
    } else {
      window.addEventListener('load', then, {once: true});
    }
  }

  function start() {
    transcript.clear();
    loading.hidden = false;
    runState.textContent = '';
    const thisRun = new Run(transcript, () => {
      loading.hidden = true;
    }, (ending) => afterNextFrame(() => {
      if (run !== thisRun) return;
      // The focus goes to «Начать заново» before anything it leaves changes, so that nothing
      // is announced but the button. The field is made read-only, not disabled: a screen reader
      // in Firefox announces a field that is disabled again, even once the focus has left it.
      // All this comes a frame after the last line left the field: given the field's change and
      // the focus's in one frame, Firefox's screen reader goes back to the field.
      restartButton.hidden = false;
      restartButton.focus();
      field.readOnly = true;
      endInputButton.hidden = true;
      interruptButton.hidden = true;
      loading.hidden = true;
      runState.textContent = describe(ending);
    }));
    run = thisRun;
    const fail = (error) => thisRun.end({failed: String(error)});
    whenLoaded(() => {
      if (thisRun.ended) return;
      try {
        createThermocheck({arguments: ['--utf-8'], terminal: thisRun, onAbort: fail}).catch(fail);
      } catch (error) {
        fail(error);  // the module did not load
      }
    });
  }

  /// The field's text, which leaves the field as the terminal's line does.
  function takeLine() {
    const text = field.value;
    field.value = '';
    return text;
  }

  controls.addEventListener('submit', (event) => {
    event.preventDefault();
    run.enter(takeLine());
  });

  field.addEventListener('keydown', (event) => {
    if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    const key = event.code === 'KeyD' || event.key === 'd' ? 'd' :
                event.code === 'KeyC' || event.key === 'c' ? 'c' : '';
    if (key === 'd' && field.value === '') {
      event.preventDefault();
      run.endInput('');
    } else if (key === 'c' && field.selectionStart === field.selectionEnd &&
               String(window.getSelection()) === '') {
      // With text selected, Ctrl-C is the copy it always is.
      event.preventDefault();
      run.interrupt(takeLine());
    }
  });

  endInputButton.addEventListener('click', () => {
    run.endInput(takeLine());
    if (!run.ended) field.focus();
  });
  interruptButton.addEventListener('click', () => run.interrupt(takeLine()));
  // A fresh start: the field takes the focus, and a screen reader says it with the opening
  // screen. The button goes a frame later: a screen reader that finds the object it is on gone
  // moves on by itself, silently, and would not say the field then.
  let restarting = false;
  restartButton.addEventListener('click', () => {
    if (restarting) return;
    restarting = true;
    field.value = '';
    field.readOnly = false;
    endInputButton.hidden = false;
    interruptButton.hidden = false;
    field.focus();
    start();
    afterNextFrame(() => {
      restartButton.hidden = true;
      restarting = false;
    });
  });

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

  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without it the page works as before; it only does not open offline.
    });
  }

  start();
})();
