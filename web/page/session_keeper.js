// The tab's session kept in the tab's own storage (sessionStorage: it survives a reload and a
// tab the browser discarded, ends with the tab, and never leaves the device), and brought back
// after a reload (session_record.js says what is kept and how it comes back).
//
// The restore is quiet: the earlier runs are shown at once, in a group of the log that is not
// live, and the run under way is typed again into a fresh run of the program, its arrivals in
// the same group, none of them told to the catch-up; then one short notice, the focus left in
// the field. A line the student enters meanwhile waits until the replay is through.
import {Run} from './run.js';
import {SessionStore} from './session_record.js';

const encoder = new TextEncoder();

/// The kinds of the acts kept, and Run's methods for them.
const kActs = {l: 'enter', d: 'endInput', c: 'interrupt'};
const kActKinds = {enter: 'l', endInput: 'd', interrupt: 'c'};
/// A run takes at most a terminal's line of 4095 bytes, never fewer characters: kept so, a
/// pasted page replays the same.
const kLineLimit = 4095;

const kRestored = 'Сеанс восстановлен после перезагрузки страницы.';
const kHowToRestart = 'Чтобы начать заново, нажмите Enter.';
const kRestoredEnded = `${kRestored} Работа была завершена. ${kHowToRestart}`;
const kReadOnly = 'Прежний сеанс показан только для чтения: страница обновилась. Начат новый запуск.';
const kLost = 'Сеанс не сохранится при перезагрузке: браузер не даёт его хранить.';

/// The tab's storage, or null where the browser refuses it (storage turned off: even asking for
/// it throws); the session's store takes null as storage that refuses everything.
function tabStorage() {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

/// A run whose acts the session keeps, and which may first be given the acts of a run that a
/// reload cut short (`replay`), one at each wait of the program, as the student typed them: the
/// student's own acts meanwhile wait for the replay to be through.
class KeptRun extends Run {
  #replay;
  #held = [];
  #onWaiting;
  #hooks;

  constructor(transcript, options, replay, hooks) {
    super(transcript, {...options, onWaiting: () => this.#waiting()});
    this.#onWaiting = options.onWaiting;
    this.#replay = replay === null ? null : [...replay];
    this.#hooks = hooks;
  }

  enter(text) {
    this.#act('l', text);
  }

  endInput(text) {
    this.#act('d', text);
  }

  interrupt(text) {
    this.#act('c', text);
  }

  end(ending) {
    if (this.ended) return;
    // A program that failed to load (offline, say) ended nothing of the student's: the session
    // stays as it was kept, for the next reload to give again.
    const keep = this.#replay === null || !ending.failed;
    this.#replayed();
    super.end(ending);
    if (keep) this.#hooks.onEnded(ending);
  }

  #act(kind, text) {
    if (this.ended) return;
    if (this.#replay !== null) {
      this.#held.push([kind, text]);
      return;
    }
    this.#hooks.onAct([kind, text.slice(0, kLineLimit)]);
    this.#give([kind, text]);
  }

  #give([kind, text]) {
    super[kActs[kind]](text);
  }

  #waiting() {
    if (this.#replay?.length > 0) return this.#give(this.#replay.shift());
    if (this.#replay !== null) {
      this.#replayed();
      if (this.#held.length > 0) {
        for (const [kind, text] of this.#held.splice(0)) this.#act(kind, text);
        return;
      }
    }
    this.#onWaiting();
  }

  #replayed() {
    if (this.#replay === null) return;
    this.#replay = null;
    this.#hooks.onReplayed();
  }
}

export class SessionKeeper {
  #program;
  #transcript;
  #tell;
  #store;
  #head;
  #arrivals = [];  // the run under way's, as shown
  #showingKept = false;
  #notice = null;
  restoring = false;  // the earlier session is being brought back: nothing of it is to be said

  /// Keeps the session of the page's `program` (its digest) shown in `transcript`; `tell(text)`
  /// shows and says a notice of the page's (that the session came back, or will not).
  constructor(program, transcript, tell) {
    this.#program = program;
    this.#transcript = transcript;
    this.#tell = tell;
    this.#store = new SessionStore(tabStorage(), () => tell(kLost));
    transcript.onAdded = (pieces) => {
      if (!this.#showingKept) this.#arrivals.push(pieces.map(({kind, text}) => [kind, text]));
    };
    // The tab is hidden before any reload and before the browser discards it.
    const keepShown = () => {
      if (this.#head && this.#head.current !== null) {
        this.#store.writeRun(this.#head.ended.length + 1, this.#arrivals, false);
      }
    };
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) keepShown();
    });
    window.addEventListener('pagehide', keepShown);
  }

  /// The session kept, brought back: its earlier runs shown at once. Returns {ended, first,
  /// replay}: `ended`, the last run had ended and none is to start (the page shows `notice`
  /// instead of how it ended); else whether the run to start is the first, whose opening screen
  /// the document shows, and the acts to give it (null: nothing was kept).
  /// `describe(ending)` is how the page says a run's ending, which the saved transcript keeps.
  restore(describe) {
    const plan = this.#store.plan(this.#program);
    this.#head = plan.head;
    if (plan.earlier.length === 0 && plan.replay?.length === 0) {
      return {ended: false, first: true, replay: null};
    }
    this.restoring = true;
    this.#transcript.beginQuiet();
    this.#showingKept = true;
    plan.earlier.forEach((arrivals, index) => {
      if (index > 0) this.#transcript.startRun();
      for (const arrival of arrivals) this.#show(arrival);
      this.#transcript.endRun(describe(plan.head.ended[index]));
    });
    this.#showingKept = false;
    this.#notice = plan.readOnly ? kReadOnly : plan.replay === null ? kRestoredEnded : kRestored;
    if (plan.replay === null) {
      this.#restored();
      return {ended: true, notice: this.#notice};
    }
    if (plan.earlier.length > 0) this.#transcript.startRun();
    return {ended: false, first: plan.earlier.length === 0, replay: plan.replay};
  }

  /// The runs of a first visit made before the keeper came, kept from now on: `early` is what
  /// they were given and showed ({ended: [[ending, arrivals]…], acts: [[act, text]…], arrivals}
  /// with Run's acts, the last two of the run under way), `run` the run under way, whose acts are
  /// kept as they come, as a run of newRun's are.
  adopt(run, early) {
    this.#head = {program: this.#program, ended: [], current: []};
    for (const [ending, arrivals] of early.ended) {
      this.#head.ended.push(ending);
      this.#store.writeRun(this.#head.ended.length, arrivals);
    }
    if (run.ended) {
      this.#head.current = null;
      this.#store.writeHead(this.#head);
      return;
    }
    this.#arrivals = early.arrivals;
    const hooks = this.#hooks();
    for (const [kind, act] of Object.entries(kActs)) {
      const given = run[act].bind(run);
      run[act] = (text) => {
        if (!run.ended) hooks.onAct([kind, text.slice(0, kLineLimit)]);
        given(text);
      };
    }
    const end = run.end.bind(run);
    run.end = (ending) => {
      if (run.ended) return;
      end(ending);
      hooks.onEnded(ending);
    };
    for (const [act, text] of early.acts) {
      this.#head.current.push([kActKinds[act], text.slice(0, kLineLimit)]);
    }
    this.#store.writeHead(this.#head);
  }

  /// A run of the program (as `new Run(transcript, options)`), whose acts and ending are kept;
  /// given `replay`, it first takes those acts.
  newRun(options, replay = null) {
    if (replay === null) this.#head.current = [];
    this.#arrivals = [];
    this.#store.writeHead(this.#head);
    return new KeptRun(this.#transcript, options, replay, this.#hooks());
  }

  /// What a kept run tells the keeper.
  #hooks() {
    return {
      onAct: (act) => {
        this.#head.current?.push(act);
        this.#store.writeHead(this.#head);
      },
      onEnded: (ending) => {
        this.#head.ended.push(ending);
        this.#head.current = null;
        this.#store.writeRun(this.#head.ended.length, this.#arrivals);
        this.#store.writeHead(this.#head);
      },
      // Once the session is lost, that is what the student is told of it.
      onReplayed: () => {
        this.#restored();
        if (!this.#store.lost) this.#tell(this.#notice);
      },
    };
  }

  /// One arrival of an earlier run, as the transcript took it then.
  #show(arrival) {
    for (const [kind, text] of arrival) {
      if (kind === 'echo') {
        this.#transcript.echo(text, true);
      } else {
        this.#transcript.write(kind, encoder.encode(text));
      }
    }
    this.#transcript.flush();
  }

  #restored() {
    if (!this.restoring) return;
    this.restoring = false;
    this.#transcript.endQuiet();
    performance.mark('session restored');
  }
}
