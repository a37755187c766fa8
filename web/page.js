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

  // The field has the focus before the document has loaded (this script runs before that
  // ends), so a screen reader finds it there when it starts reading the page. The page stays
  // at its top, as the autofocus attribute would not leave it on a phone.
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
  let opened = false;
  const transcript = new Transcript(document.getElementById('transcript'), () => {
    loading.hidden = true;
    // The opening screen: the page stays at its top, as it was read.
    if (!opened) {
      opened = true;
      return;
    }
    if (!following || scrollPending) return;
    scrollPending = true;
    requestAnimationFrame(() => {
      scrollPending = false;
      controls.scrollIntoView({block: 'nearest'});
    });
  });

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

  /// Runs `then` in a task after the next frame has been drawn (at once in a tab out of view,
  /// which draws no frames).
  function afterNextFrame(then) {
    if (document.hidden) {
      then();
    } else {
      requestAnimationFrame(() => setTimeout(then));
    }
  }

  /// The program starts once the document has loaded. A screen reader passes over what changes
  /// while a document loads; the opening screen comes after, so it is announced in every run.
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
    const thisRun = new Run(transcript, (ending) => afterNextFrame(() => {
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
  restartButton.addEventListener('click', () => {
    field.value = '';
    field.readOnly = false;
    endInputButton.hidden = false;
    interruptButton.hidden = false;
    field.focus();
    restartButton.hidden = true;
    start();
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
