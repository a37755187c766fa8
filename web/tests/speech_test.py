#!/usr/bin/python3
"""The page as a blind student hears it: the built site in Chromium or Firefox under the Orca
screen reader, on a Russian desktop of its own (Xvfb, a session bus, the accessibility bus,
speech-dispatcher with its silent output module), driven by real X key events from xdotool.
What Orca sends to speech is read from its debug log, and every wait is on that log.

  /usr/bin/python3 web/tests/speech_test.py --browser chromium|firefox --site DIR \\
      --program build-web/thermocheck.js --locales DIR [--keep-log FILE]

--program is the command-line form of the same program: run on the plan under node, it gives
the transcript whose every line the student must hear. --locales holds ru_RU.UTF-8, made by
`localedef -i ru_RU -f UTF-8 DIR/ru_RU.UTF-8`. Orca runs on this same Debian python3.

Every process is started here and stopped by its own id, on failure too; any process that an
activation started on the session's behalf is found by the session's mark in its environment.
Exit status 0: every check held; 1: a check failed (each is listed); 2: the desktop did not
come up.
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The student's plan: problem 15, the right answer, problem 15 again, a wrong answer, and a
# problem number that is not a number, which ends the run with a report.
PLAN = ['15', '3.36', '15', '9', 'abc']

# Generous, for a loaded machine: each is the longest wait for one thing in the log, never a
# pause taken when things go well.
START_TIMEOUT = 60
STEP_TIMEOUT = 30
LINE_TIMEOUT = 20
# How long a student listens to an answer before typing on: to its verdict's last word at an
# ordinary speaking rate, about 2 s for «3.36 Ответ правильный» (the page says again a verdict
# that a key cut off before that); and how long a step's stragglers take.
LISTEN = 3
SETTLE = 2

FIELD_LABEL = 'Строка ввода'
FIELD_HINT = 'Номер задачи или ответ, затем Enter.'
RESTART_BUTTON = 'Начать заново'
END_INPUT_BUTTON = 'Конец ввода'
# The notice of how the run ended, for the plan's F6101 and its status 1.
RUN_ENDED = ['Работа завершена', 'Код завершения 1']
HOW_TO_RESTART = 'Чтобы начать заново, нажмите Enter'
SESSION_RESTORED = 'Сеанс восстановлен после перезагрузки страницы.'
# The most a return of the focus to the field may say.
FIELD_MOST = 250
# The most said from a fresh start until the program waits for a problem number.
RESTART_MOST = 150
NUMBER_PROMPT = ['Введите номер задачи', 'или 0 для завершения работы с программой']
# Where the verdict begins, at most, in what is said after an answer's Enter.
VERDICT_WITHIN = 40
# No utterance at any pace is longer than this: a few arrivals, never the whole session.
UTTERANCE_MOST = 600
RIGHT, WRONG = 'Ответ правильный', 'Ответ неправильный'
SAVED = 'Протокол сохранён в папку загрузок браузера'
INTERRUPTED = 'Работа прервана'
# Problems of one question each with their right answers; a wrong one is made unique by its
# digits, a right one by its trailing zeros, so that each verdict is known by its echo.
ANSWER_KEY = [('15', '3.36'), ('135', '-125.3'), ('13', '0.468'), ('123', '.332')]
BROWSE_MODE, FOCUS_MODE = 'Режим чтения', 'Режим фокуса'
TRANSCRIPT_HEADING = 'Протокол'
LOADING = 'Программа загружается…'
# What Orca says for a line or a text with nothing to read.
BLANK_WORDS = {'', 'пустое', 'пробел', 'blank', 'space', 'white space'}


def normal(text):
    return ' '.join(text.split())


class Failure(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# What the student must hear: the program's own transcript, cut where the program reads.

def arrivals_of(program, plan):
    """The transcript of the plan as the page shows it, cut into arrivals: the opening screen,
    then for each typed line its echo and what the program wrote until its next read. Each
    arrival is its list of non-blank lines; the program's report (standard error) joins the
    last one."""
    result = subprocess.run(['node', program, '--utf-8'], input=''.join(l + '\n' for l in plan),
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 1 or 'F6101' not in result.stderr:
        raise Failure(f'the plan did not end in F6101: status {result.returncode}, '
                      f'{result.stderr!r}')
    lines = [normal(line) for line in result.stdout.replace('\r\n', '\n').split('\n')]
    # The program reads after each of its two prompts; both end with a known line.
    ends = ('или 0 для завершения работы с программой', 'Введите ответ задачи')
    pieces, piece = [], []
    for line in lines:
        if line:
            piece.append(line)
        if line in ends:
            pieces.append(piece)
            piece = []
    report = [normal(line) for line in result.stderr.split('\n') if normal(line)]
    if len(pieces) != len(plan) or piece:
        raise Failure(f'the transcript has {len(pieces)} prompts for {len(plan)} lines')
    # The opening screen's height in lines, blank ones too, for reading it line by line.
    height = lines.index(pieces[0][-1]) + 1
    arrivals = [{'lines': pieces[0], 'echo': None, 'height': height}]
    for index, typed in enumerate(plan):
        following = pieces[index + 1] if index + 1 < len(pieces) else []
        arrivals.append({'lines': following + (report if index + 1 == len(plan) else []),
                         'echo': typed})
    return arrivals


# ---------------------------------------------------------------------------------------------
# Orca's debug log: each "SPEECH OUTPUT:" entry is one utterance sent to speech.

# The voice is a dictionary, or a list of them (as for text Orca takes for inserted by the
# application, a fast typist's own keys among it).
SPEECH_ENTRY = re.compile(
    rb"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'( voice=\S+?)?( ?)"
    rb"(\{[^\n]*\}|\[\{[^\n]*\}\])\n",
    re.DOTALL | re.MULTILINE)


class Utterance:
    def __init__(self, stamp, text, key):
        self.stamp = stamp
        self.text = normal(text)
        self.key = key  # the echo of a pressed key, not anything the page said

    def __repr__(self):
        return repr(self.text)


class SpeechLog:
    """The utterances of Orca's debug file as they come; a mark is an index into them."""

    def __init__(self, path):
        self.path = path
        self.position = 0
        self.utterances = []

    def poll(self):
        try:
            with open(self.path, 'rb') as log:
                log.seek(self.position)
                data = log.read()
        except FileNotFoundError:
            return
        end = data.rfind(b'\n') + 1
        data = data[:end]
        consumed = end
        last = 0
        for match in SPEECH_ENTRY.finditer(data):
            stamp, text = match.group(1).decode(), match.group(2).decode('utf-8', 'replace')
            # A key's echo is written as 'name ' {...}, with a blank before the voice.
            key = match.group(4) == b' ' and match.group(3) is None
            self.utterances.append(Utterance(stamp, text, key))
            last = match.end()
        # An entry still being written (it spans lines) is read again next time.
        pending = data.find(b' - SPEECH OUTPUT: ', last)
        if pending >= 0:
            consumed = data.rfind(b'\n', 0, pending) + 1
        self.position += consumed

    def mark(self):
        self.poll()
        return len(self.utterances)

    def spoken(self, since, until=None):
        """What the page made Orca say since the mark: every utterance but the keys' echoes."""
        self.poll()
        return [u for u in self.utterances[since:until] if not u.key]

    def wait_for(self, since, accept, timeout):
        """Polls until `accept(utterances since the mark)` holds; returns whether it did."""
        deadline = time.monotonic() + timeout
        while True:
            if accept(self.spoken(since)):
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)

    def wait_for_text(self, since, texts, timeout):
        """Waits until each of `texts` has been said, in this order, since the mark."""
        return self.wait_for(since, lambda spoken: in_order(spoken, texts), timeout)


def in_order(spoken, texts):
    said = ' | '.join(u.text for u in spoken)
    position = 0
    for text in texts:
        found = said.find(text, position)
        if found < 0:
            return False
        position = found + len(text)
    return True


def count(spoken, text):
    """How many times `text` was said; a typed line counts only where it stands alone."""
    pattern = re.compile(r'(?<!\S)' + re.escape(text) + r'(?!\S)')
    return sum(len(pattern.findall(u.text)) for u in spoken)


# ---------------------------------------------------------------------------------------------
# The desktop: every process by its own id.

class Desktop:
    def __init__(self, folder, locales):
        self.folder = folder
        self.processes = []  # (name, Popen), in the order started
        self.mark = f'thermocheck-speech-{os.getpid()}-{time.time_ns()}'
        home = os.path.join(folder, 'home')
        runtime = os.path.join(folder, 'runtime')
        for path in (home, runtime):
            os.makedirs(path, mode=0o700)
        self.env = {
            'PATH': os.environ.get('PATH', '/usr/bin:/bin'),
            'HOME': home,
            'XDG_CONFIG_HOME': os.path.join(home, '.config'),
            'XDG_DATA_HOME': os.path.join(home, '.local/share'),
            'XDG_CACHE_HOME': os.path.join(home, '.cache'),
            'XDG_RUNTIME_DIR': runtime,
            'TMPDIR': folder,
            # The student's desktop is Russian.
            'LOCPATH': locales,
            'LANG': 'ru_RU.UTF-8',
            'LANGUAGE': 'ru_RU:ru',
            # Accessibility on, for every toolkit.
            'GTK_MODULES': 'gail:atk-bridge',
            'ACCESSIBILITY_ENABLED': '1',
            'NO_AT_BRIDGE': '0',
            'THERMOCHECK_SPEECH_SESSION': self.mark,
        }
        # Sound goes nowhere: ALSA's null device, for speech-dispatcher's silent module.
        with open(os.path.join(home, '.asoundrc'), 'w') as asoundrc:
            asoundrc.write('pcm.!default { type null }\nctl.!default { type hw card 0 }\n')

    def log(self, name):
        return os.path.join(self.folder, name + '.log')

    def start(self, name, argv, **options):
        output = open(self.log(name), 'ab')
        # A process that tells its address on its output writes its messages to the log.
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=options.pop('stdout', output), stderr=output, **options)
        output.close()
        self.processes.append((name, process))
        return process

    def run(self, argv):
        subprocess.run(argv, env=self.env, check=True, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)

    def stop(self, name):
        for index, (own, process) in enumerate(self.processes):
            if own == name:
                self._stop(own, process)
                del self.processes[index]
                return

    @staticmethod
    def _stop(name, process):
        if process.poll() is not None:
            return
        process.terminate()
        try:
            # Orca's handler of the signal waits for its next event; its log is whole anyway.
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            print(f'  {name} (pid {process.pid}) ignored SIGTERM: killed', flush=True)
            process.kill()
            process.wait()

    def stop_all(self):
        # Orca first, while the applications it asks about still answer: it then stops at once.
        self.stop('orca')
        while self.processes:
            name, process = self.processes.pop()
            self._stop(name, process)
        # What a bus activation or a browser's helper started for this session outlives its
        # parent only if it misses the bus's end; it carries the session's mark.
        for pid in self.marked_processes():
            print(f'  stopping pid {pid}, left by the session: {command_of(pid)}', flush=True)
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                continue
        deadline = time.monotonic() + 10
        while self.marked_processes() and time.monotonic() < deadline:
            time.sleep(0.1)
        for pid in self.marked_processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def marked_processes(self):
        found = []
        needle = f'THERMOCHECK_SPEECH_SESSION={self.mark}'.encode()
        for entry in os.listdir('/proc'):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f'/proc/{entry}/environ', 'rb') as environ:
                    if needle in environ.read().split(b'\0'):
                        with open(f'/proc/{entry}/stat', 'rb') as stat:
                            if stat.read().split(b') ')[-1][:1] != b'Z':
                                found.append(int(entry))
            except OSError:
                continue
        return found


def command_of(pid):
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as cmdline:
            return cmdline.read().replace(b'\0', b' ').decode(errors='replace').strip()
    except OSError:
        return '?'


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(f'{what}: not within {timeout} s')
        time.sleep(0.05)


def read_line(process, timeout, what):
    """The first line a started process writes on its pipe."""
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    if not ready:
        raise Failure(f'{what}: nothing within {timeout} s')
    line = process.stdout.readline().decode().strip()
    if not line:
        raise Failure(f'{what}: it ended (status {process.poll()})')
    return line


def bring_up(desktop, orca_log):
    """Xvfb, the session bus, the accessibility bus, speech-dispatcher and Orca, each waited
    for by what it makes."""
    env = desktop.env
    xvfb = desktop.start('xvfb', ['Xvfb', '-displayfd', '1', '-screen', '0', '1280x1024x24',
                                  '-nolisten', 'tcp', '-noreset'], stdout=subprocess.PIPE)
    env['DISPLAY'] = ':' + read_line(xvfb, START_TIMEOUT, 'Xvfb')

    bus = desktop.start('dbus-daemon', [
        'dbus-daemon', '--session', '--nofork', '--print-address=1',
        '--address=unix:path=' + os.path.join(env['XDG_RUNTIME_DIR'], 'bus')],
        stdout=subprocess.PIPE)
    env['DBUS_SESSION_BUS_ADDRESS'] = read_line(bus, START_TIMEOUT, 'the session bus')
    desktop.run(['gsettings', 'set', 'org.gnome.desktop.interface', 'toolkit-accessibility',
                 'true'])

    desktop.start('at-spi-bus-launcher', ['/usr/libexec/at-spi-bus-launcher',
                                          '--launch-immediately'])
    # Until the launcher holds its name, a client would have the bus start a second one.
    def a11y_bus_named():
        result = subprocess.run(
            ['dbus-send', '--session', '--print-reply', '--dest=org.freedesktop.DBus',
             '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner',
             'string:org.a11y.Bus'], env=env, capture_output=True, text=True)
        return 'boolean true' in result.stdout
    wait_until(a11y_bus_named, START_TIMEOUT, 'the accessibility bus')

    speechd_config = os.path.join(desktop.folder, 'speechd')
    os.makedirs(speechd_config)
    with open(os.path.join(speechd_config, 'speechd.conf'), 'w') as config:
        config.write('DisableAutoSpawn\n'
                     f'LogDir "{speechd_config}"\n'
                     'AudioOutputMethod "alsa"\n'
                     'AddModule "dummy" "sd_dummy" ""\n'
                     'DefaultModule dummy\n')
    desktop.start('speech-dispatcher', ['speech-dispatcher', '--run-single', '--timeout', '0',
                                        '--config-dir', speechd_config])
    socket = os.path.join(env['XDG_RUNTIME_DIR'], 'speech-dispatcher', 'speechd.sock')
    wait_until(lambda: os.path.exists(socket), START_TIMEOUT, 'speech-dispatcher')

    # Orca's customizations make its debug file line-buffered, so that the log is whole at
    # every moment, not only once Orca has stopped.
    orca_data = os.path.join(env['XDG_DATA_HOME'], 'orca')
    os.makedirs(orca_data)
    with open(os.path.join(orca_data, 'orca-customizations.py'), 'w') as customizations:
        customizations.write('from orca import debug\n'
                             'if debug.debugFile:\n'
                             '    debug.debugFile.reconfigure(line_buffering=True)\n')
    orca = desktop.start('orca', ['/usr/bin/python3', '/usr/bin/orca',
                                  '--debug-file=' + orca_log.path])
    # Orca refuses to start while another Orca of the same user runs, anywhere.
    if not orca_log.wait_for(0, lambda spoken: spoken or orca.poll() is not None,
                             START_TIMEOUT) or orca.poll() is not None:
        with open(desktop.log('orca'), errors='replace') as messages:
            raise Failure(f'Orca did not start (status {orca.poll()}): {messages.read().strip()}')


def start_browser(desktop, engine):
    profile = os.path.join(desktop.folder, engine)
    os.makedirs(profile)
    if engine == 'chromium':
        # The page is Russian and the browser's own language English: Russian is one the
        # student reads, and nothing offers a translation, which Orca would read out.
        os.makedirs(os.path.join(profile, 'Default'))
        with open(os.path.join(profile, 'Default', 'Preferences'), 'w') as preferences:
            preferences.write('{"intl": {"accept_languages": "ru,en"}, '
                              '"translate": {"enabled": false}}')
        argv = ['chromium', '--force-renderer-accessibility', '--no-first-run',
                '--no-default-browser-check', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--password-store=basic',
                '--disable-features=Translate', '--window-position=0,0',
                '--window-size=1280,1024', '--user-data-dir=' + profile, 'about:blank']
        # Chromium's sandbox refuses to run as root; anyone else keeps it.
        if os.getuid() == 0:
            argv.insert(1, '--no-sandbox')
    else:
        with open(os.path.join(profile, 'user.js'), 'w') as prefs:
            for name, value in FIREFOX_PREFS.items():
                prefs.write(f'user_pref("{name}", {value});\n')
        argv = ['firefox-esr', '--no-remote', '--new-instance', '--profile', profile,
                '--width', '1280', '--height', '1024', 'about:blank']
    return desktop.start(engine, argv)


# Nothing that reaches out or asks the student anything on a fresh profile.
FIREFOX_PREFS = {
    'browser.shell.checkDefaultBrowser': 'false',
    'browser.startup.homepage_override.mstone': '"ignore"',
    'browser.startup.page': '0',
    'browser.aboutwelcome.enabled': 'false',
    'startup.homepage_welcome_url': '""',
    'startup.homepage_welcome_url.additional': '""',
    'datareporting.policy.dataSubmissionEnabled': 'false',
    'datareporting.healthreport.uploadEnabled': 'false',
    'toolkit.telemetry.reportingpolicy.firstRun': 'false',
    'app.update.auto': 'false',
    'extensions.update.enabled': 'false',
    'browser.safebrowsing.malware.enabled': 'false',
    'browser.safebrowsing.phishing.enabled': 'false',
    'browser.safebrowsing.downloads.enabled': 'false',
    'network.captive-portal-service.enabled': 'false',
    'network.connectivity-service.enabled': 'false',
    'browser.translations.enable': 'false',
    'browser.sessionstore.resume_from_crash': 'false',
    'browser.tabs.warnOnClose': 'false',
    # A saved file goes to the downloads folder without a question; the panel still opens.
    'browser.download.always_ask_before_handling_new_types': 'false',
}


def serve(desktop, site):
    here = os.path.dirname(os.path.abspath(__file__))
    code = ("import {serveSite} from " + repr('file://' + os.path.join(here, 'site_server.mjs'))
            + "; const site = await serveSite(process.argv[1]); console.log(site.url);")
    server = desktop.start('site-server', ['node', '--input-type=module', '-e', code, site],
                           stdout=subprocess.PIPE)
    return read_line(server, START_TIMEOUT, 'the site server')


# ---------------------------------------------------------------------------------------------
# The student at the keyboard.

def keys(desktop, *names):
    subprocess.run(['xdotool', 'key', '--delay', '60', *names], env=desktop.env, check=True)


def typed(desktop, text):
    # (After --, a text that begins with a minus is typed, not taken for an option.)
    subprocess.run(['xdotool', 'type', '--delay', '80', '--', text], env=desktop.env, check=True)


class Checks:
    def __init__(self):
        self.failed = []

    def check(self, holds, what):
        print(f'    {"ok  " if holds else "FAIL"} {what}', flush=True)
        if not holds:
            self.failed.append(what)


def show(spoken, limit=160):
    """The utterances, long ones cut and a run of the same one given once with its count."""
    runs = []
    for utterance in spoken:
        if runs and runs[-1][0] == utterance.text:
            runs[-1][1] += 1
        else:
            runs.append([utterance.text, 1])
    for text, times in runs:
        length = len(text)
        if length > limit:
            text = text[:limit] + f'… ({length} characters)'
        print(f'      «{text}»' + (f' × {times}' if times > 1 else ''), flush=True)


def check_window(checks, spoken, arrival, earlier, name):
    """One arrival heard: each of its lines once and in order, the typed line's echo once,
    nothing of the earlier transcript, no blank."""
    lines = arrival['lines']
    shown = ([arrival['echo']] if arrival['echo'] is not None else []) + lines
    checks.check(in_order(spoken, shown), f'{name}: heard, in order: {" / ".join(shown)}')
    twice = [line for line in set(lines) if count(spoken, line) > lines.count(line)]
    if arrival['echo'] is not None:
        echoes = count(spoken, arrival['echo'])
        checks.check(echoes == 1, f'{name}: the echo «{arrival["echo"]}» heard once '
                                  f'(heard {echoes} times)')
    checks.check(not twice, f'{name}: nothing heard twice' +
                 (f' (twice: {" / ".join(twice)})' if twice else ''))
    reread = [line for line in earlier if line not in lines and count(spoken, line) > 0]
    checks.check(not reread, f'{name}: nothing of the earlier transcript heard, again or late' +
                 (f' ({len(reread)} lines, first «{reread[0]}»)' if reread else ''))
    # Orca says a blank record as nothing, or as the log's name alone when the log has one.
    blank = [u for u in spoken if u.text.lower().strip('.') in BLANK_WORDS or
             u.text == TRANSCRIPT_HEADING]
    checks.check(not blank, f'{name}: no blank record spoken' +
                 (f' ({len(blank)} times)' if blank else ''))


def field_returns(checks, orca_log, act, name, heard, then=()):
    """The focus coming back to the field at `act()`: the field said once, with its label and
    hint, in at most FIELD_MOST characters (what Orca says from the key to the hint, and the
    mode it enters), and nothing of the transcript but what `then` wants heard after it."""
    expected = [FIELD_LABEL, FIELD_HINT]
    since = orca_log.mark()
    act()
    orca_log.wait_for(since, lambda s: in_order(s, expected + list(then)), STEP_TIMEOUT)
    # Whatever else the return brings comes within a moment.
    time.sleep(SETTLE)
    spoken = orca_log.spoken(since)
    print(f'  {name}:', flush=True)
    show(spoken)
    fields, hints = count(spoken, FIELD_LABEL), count(spoken, FIELD_HINT)
    checks.check(in_order(spoken, expected) and fields == 1 and hints == 1,
                 f'{name}: the field with its label and hint, once (heard {fields} and '
                 f'{hints} times)')
    hint = next(index for index, u in enumerate(spoken) if FIELD_HINT in u.text) \
        if hints else len(spoken) - 1
    field = spoken[:hint + 1] + [u for u in spoken[hint + 1:] if u.text == FOCUS_MODE]
    characters = sum(len(u.text) for u in field)
    checks.check(characters <= FIELD_MOST,
                 f'{name}: the field in at most {FIELD_MOST} characters (heard {characters})')
    checks.check(in_order(spoken, list(then)), f'{name}: then, in order: {" / ".join(then)}')
    reread = [line for line in set(heard) if line not in then and count(spoken, line) > 0]
    checks.check(not reread, f'{name}: nothing else of the transcript heard' +
                 (f' ({len(reread)} lines, first «{reread[0]}»)' if reread else ''))


def typed_ahead(checks, orca_log, desktop, lines, wanted, name, before=()):
    """Lines typed at 25 ms a key: once the typing stops, every answer that came meanwhile is
    heard within a few seconds, in order, each verdict and prompt once. `before` is said
    first (what the fresh run began to say)."""
    since = orca_log.mark()
    # Return as a key of its own: typed, a line end is Linefeed, which Firefox does not take
    # for Enter.
    for line in lines:
        subprocess.run(['xdotool', 'type', '--delay', '25', line], env=desktop.env, check=True)
        subprocess.run(['xdotool', 'key', 'Return'], env=desktop.env, check=True)
    # From the last key on: what the student hears once the typing has stopped.
    last = orca_log.mark()
    orca_log.wait_for(last, lambda s: in_order(s, list(before) + wanted), STEP_TIMEOUT)
    time.sleep(SETTLE)
    spoken = orca_log.spoken(last)
    print(f'  {name}:', flush=True)
    show(orca_log.spoken(since))
    checks.check(in_order(spoken, list(before) + wanted),
                 f'{name}: heard once the typing stopped, in order: {" / ".join(wanted)}')
    # From the message that says them all on: each once. (Before it, a screen reader that is
    # behind may still say an answer that came as the keys did, and then hears it again.)
    said = next((index for index, u in enumerate(spoken) if in_order([u], wanted)), 0)
    twice = [text for text in set(wanted) if count(spoken[said:], text) > wanted.count(text)]
    late = [u.text for u in spoken[:said]]
    checks.check(not twice, f'{name}: each heard once, all in one message' +
                 (f' (twice: {" / ".join(twice)})' if twice else '') +
                 (f' (before it, late: {" / ".join(late)})' if late else ''))


def ended(checks, spoken, name, field_moves):
    """The end of a run: its notice heard once, the focus moved `field_moves` times to the
    field and never to a button."""
    notices = count(spoken, RUN_ENDED[0])
    checks.check(notices == 1 and in_order(spoken, RUN_ENDED + [HOW_TO_RESTART]),
                 f'{name}: «{" … ".join(RUN_ENDED + [HOW_TO_RESTART])}» heard once '
                 f'(heard {notices} times)')
    fields, buttons = count(spoken, FIELD_LABEL), count(spoken, RESTART_BUTTON)
    checks.check(fields == field_moves and buttons == 0,
                 f'{name}: the focus moves {field_moves} times, to the field (heard the field '
                 f'{fields} times, «{RESTART_BUTTON}» {buttons} times)')


def fresh_start(checks, orca_log, act, name, title):
    """A new run from `act()`: what is said until the program's prompt, the run's title and the
    prompt, in at most RESTART_MOST characters after the field if the focus moved to it (said
    once, in at most FIELD_MOST characters, with its label and hint)."""
    since = orca_log.mark()
    act()
    wanted = [title] + NUMBER_PROMPT
    orca_log.wait_for(since, lambda s: in_order(s, wanted), STEP_TIMEOUT)
    time.sleep(SETTLE)
    spoken = orca_log.spoken(since)
    print(f'  {name}:', flush=True)
    show(spoken)
    checks.check(in_order(spoken, wanted), f'{name}: then, in order: {" / ".join(wanted)}')
    fields, hints = count(spoken, FIELD_LABEL), count(spoken, FIELD_HINT)
    checks.check(fields <= 1 and hints == fields,
                 f'{name}: the field said at most once (heard {fields} and {hints} times)')
    # After the field's own presentation (its label, hint and mode).
    start = 0
    if fields:
        start = next(i for i, u in enumerate(spoken) if FIELD_LABEL in u.text) + 1
        field = [u for u in spoken[:start]]
        while start < len(spoken) and (FIELD_HINT in spoken[start].text or
                                       spoken[start].text == FOCUS_MODE):
            field.append(spoken[start])
            start += 1
        said = sum(len(u.text) for u in field)
        checks.check(said <= FIELD_MOST,
                     f'{name}: the field in at most {FIELD_MOST} characters (heard {said})')
    said = ' '.join(u.text for u in spoken[start:])
    end = said.find(NUMBER_PROMPT[-1])
    characters = end + len(NUMBER_PROMPT[-1]) if end >= 0 else len(said)
    checks.check(characters <= RESTART_MOST,
                 f'{name}: at most {RESTART_MOST} characters until the prompt (heard '
                 f'{characters})')
    return spoken


def answers(problems, right_every):
    """The lines of `problems` problems, each its number and an answer, right at every
    `right_every`-th; each answer with the verdict it must bring."""
    plan = []
    for index in range(problems):
        number, answer = ANSWER_KEY[index % len(ANSWER_KEY)]
        if index % right_every == 0:
            plan.append((number, answer + '0' * (index // len(ANSWER_KEY) + 1), RIGHT))
        else:
            plan.append((number, f'{20 + index}.707', WRONG))
    return plan


def at_pace(checks, orca_log, desktop, plan, pauses, name, last=()):
    """The plan typed at the student's own pace: each line's keys at 80 ms, then a pause of the
    next of `pauses` seconds after its answer has come. Nothing grows: no utterance longer than
    UTTERANCE_MOST characters, each verdict heard at most twice; each verdict early in what is
    said after its Enter. Returns what was said and each answer's verdict as heard."""
    since = orca_log.mark()
    verdicts = []
    lines = [line for number, answer, verdict in plan for line in (number, answer)]
    for index, line in enumerate(list(lines) + list(last)):
        entered = orca_log.mark()
        typed(desktop, line)
        keys(desktop, 'Return')
        if index < len(lines) and index % 2 == 1:
            verdicts.append((f'{line} {plan[index // 2][2]}', entered))
        time.sleep(pauses[index % len(pauses)])
    time.sleep(SETTLE * 2)
    spoken = orca_log.spoken(since)
    print(f'  {name}:', flush=True)
    show(spoken)
    longest = max((len(u.text) for u in spoken), default=0)
    checks.check(longest <= UTTERANCE_MOST,
                 f'{name}: no utterance longer than {UTTERANCE_MOST} characters (longest '
                 f'{longest})')
    heard = {verdict: count(spoken, verdict) for verdict, _ in verdicts}
    often = [f'{verdict} × {times}' for verdict, times in heard.items() if times > 2]
    checks.check(not often, f'{name}: each verdict heard at most twice' +
                 (f' ({", ".join(often[:3])})' if often else ''))
    late = []
    for verdict, entered in verdicts:
        first = next((u.text for u in orca_log.spoken(entered) if verdict in u.text), None)
        if first is not None and first.find(verdict.split(' ', 1)[1]) > VERDICT_WITHIN:
            late.append(first[:80])
    checks.check(not late, f'{name}: each verdict within {VERDICT_WITHIN} characters of what '
                           f'is said after its Enter' + (f' (late: «{late[0]}…»)' if late else ''))
    return spoken, heard


def step(orca_log, act, wanted, name, settle=True, each=False):
    """What `act()` makes Orca say, once all of `wanted` has been heard in order (`each`: in
    any order)."""
    since = orca_log.mark()
    act()
    orca_log.wait_for(since, lambda s: all(in_order(s, [text]) for text in wanted) if each
                      else in_order(s, wanted), STEP_TIMEOUT)
    if settle:
        time.sleep(SETTLE)
    spoken = orca_log.spoken(since)
    print(f'  {name}:', flush=True)
    show(spoken)
    return spoken


def session(desktop, engine, site, arrivals, orca_log):
    checks = Checks()
    # What the browser saves goes to the desktop's own downloads folder, with no question.
    os.makedirs(os.path.join(desktop.env['HOME'], 'Downloads'))
    bring_up(desktop, orca_log)
    url = serve(desktop, site)

    started = orca_log.mark()
    start_browser(desktop, engine)
    # The focused window's address bar speaks when it takes the focus.
    if not orca_log.wait_for(started, lambda spoken: spoken, START_TIMEOUT):
        raise Failure(f'{engine}: Orca never heard the browser window')

    # The page opens with the focus in the field, named by the opening screen: heard once.
    print(f'  the page, opened from the address bar: {url}', flush=True)
    opening = arrivals[0]['lines']
    loading = orca_log.mark()
    keys(desktop, 'ctrl+l')
    typed(desktop, url)
    keys(desktop, 'Return')
    expected = [FIELD_LABEL, FIELD_HINT]
    orca_log.wait_for(loading, lambda s: in_order(s, expected) and in_order(s, opening[-1:]),
                      START_TIMEOUT)
    # Whatever the load still brings is heard before the student types: the field's own
    # presentation is its last part.
    time.sleep(SETTLE)
    spoken = orca_log.spoken(loading)
    print('  on load:', flush=True)
    show(spoken)
    checks.check(in_order(spoken, expected), 'on load: the field with its label and hint')
    checks.check(count(spoken, LOADING) == 0,
                 f'on load: the placeholder «{LOADING}» is not announced as output')
    check_window(checks, spoken, arrivals[0], [], 'on load')
    heard = list(opening)

    # The plan, a line at a time, the student listening to each answer before typing on.
    for index, line in enumerate(PLAN):
        arrival = arrivals[index + 1]
        name = f'«{line}» Enter'
        step_mark = orca_log.mark()
        typed(desktop, line)
        keys(desktop, 'Return')
        # The step is over once all of it has been heard, the echo too: what it brings later
        # is heard in the next step, and found there.
        wanted = arrival['lines'] + (RUN_ENDED + [HOW_TO_RESTART] if index + 1 == len(PLAN)
                                     else [])
        orca_log.wait_for(step_mark, lambda s: count(s, line) > 0 and
                          all(in_order(s, [text]) for text in wanted), STEP_TIMEOUT)
        time.sleep(LISTEN)
        spoken = orca_log.spoken(step_mark)
        print(f'  {name}:', flush=True)
        show(spoken)
        check_window(checks, spoken, arrival, heard, name)
        heard += arrival['lines']
    ended(checks, spoken, 'the end', 0)

    # A key after the end: not taken, and the student hears that the run has ended.
    spoken = step(orca_log, lambda: typed(desktop, '3.36'), RUN_ENDED + [HOW_TO_RESTART],
                  'keys typed after the end')
    checks.check(in_order(spoken, RUN_ENDED + [HOW_TO_RESTART]),
                 'keys after the end: the student hears that the run has ended, and how to '
                 'start again')

    # Browse mode: from the field back to the transcript's heading, then line by line.
    modes = [u.text for u in orca_log.spoken(0) if u.text in (BROWSE_MODE, FOCUS_MODE)]
    if modes and modes[-1] == FOCUS_MODE:
        browse = orca_log.mark()
        keys(desktop, 'Insert+a')
        orca_log.wait_for_text(browse, [BROWSE_MODE], LINE_TIMEOUT)
    browse = orca_log.mark()
    keys(desktop, 'shift+h')
    found = orca_log.wait_for_text(browse, [TRANSCRIPT_HEADING], LINE_TIMEOUT)
    checks.check(found, f'browse mode: Shift+H reaches the heading «{TRANSCRIPT_HEADING}»')
    read = []
    for _ in range(arrivals[0]['height'] + 2):
        before = orca_log.mark()
        keys(desktop, 'Down')
        if not orca_log.wait_for(before, lambda spoken: spoken, LINE_TIMEOUT):
            read.append('(nothing)')
            break
        said = [u.text for u in orca_log.spoken(before)]
        read += said
        # The browser's own notices (a late «Загрузка завершена.») may follow a line.
        if any(opening[-1] in text for text in said):
            break
    print('  browse mode, Down from the heading:', flush=True)
    show([Utterance('', text, False) for text in read])
    # Each line is said alone, as it is on the screen (Orca may close it with a full stop); the
    # blank ones may be said as blank.
    lines_read = [text.rstrip('.') for text in read if text.lower().strip('.') not in BLANK_WORDS]
    screen = [line.rstrip('.') for line in opening]
    missing = [line for line in screen if line not in lines_read]
    in_place = [text for text in lines_read if text in screen] == screen
    detail = (f' ({len(missing)} of {len(screen)} lines never said alone, first «{missing[0]}»)'
              if missing else '' if in_place else ' (out of order)')
    checks.check(not missing and in_place,
                 'browse mode: the opening screen read line by line' + detail)

    # A fresh start: «Начать заново», the next button in browse mode, then Enter. The field
    # takes the focus, said shortly, and the new run begins under its heading.
    button = orca_log.mark()
    keys(desktop, 'b')
    found = orca_log.wait_for_text(button, [RESTART_BUTTON], LINE_TIMEOUT)
    checks.check(found, f'browse mode: B reaches «{RESTART_BUTTON}»')
    fresh_start(checks, orca_log, lambda: keys(desktop, 'Return'), '«Начать заново»', 'Запуск 2')
    # Two lines typed at once, right after: the fresh run's prompt, then both answers.
    typed_ahead(checks, orca_log, desktop, ['15', '3.36'],
                ['15', 'Введите ответ задачи', '3.36', 'Ответ правильный',
                 'или 0 для завершения работы с программой'], 'two lines typed at once')
    time.sleep(LISTEN)
    typed_ahead(checks, orca_log, desktop, ['15', '3.36', '7'],
                ['15', 'Введите ответ задачи', '3.36', 'Ответ правильный', '7',
                 'Введите ответ на первый вопрос задачи'], 'three lines at 25 ms a key')
    time.sleep(LISTEN)

    # Away and back: Tab to «Конец ввода», Shift+Tab to the field, said shortly.
    away = orca_log.mark()
    keys(desktop, 'Tab')
    found = orca_log.wait_for_text(away, [END_INPUT_BUTTON], LINE_TIMEOUT)
    checks.check(found, f'Tab goes on to «{END_INPUT_BUTTON}»')
    field_returns(checks, orca_log, lambda: keys(desktop, 'shift+Tab'), 'back in the field',
                  heard)

    # «Конец ввода» with the field empty: the run ends, the focus back in the field, once.
    away = orca_log.mark()
    keys(desktop, 'Tab')
    orca_log.wait_for_text(away, [END_INPUT_BUTTON], LINE_TIMEOUT)
    spoken = step(orca_log, lambda: keys(desktop, 'Return'),
                  ['end of file encountered', FIELD_LABEL, RUN_ENDED[0]], '«Конец ввода»',
                  each=True)
    ended(checks, spoken, '«Конец ввода»', 1)
    checks.check(in_order(spoken, ['end of file encountered', RUN_ENDED[0], FIELD_LABEL]),
                 '«Конец ввода»: the report and the notice first, then the field')

    # Enter after the end: a new run under the earlier ones, nothing wiped.
    spoken = fresh_start(checks, orca_log, lambda: keys(desktop, 'Return'), 'Enter after the end',
                         'Запуск 3')
    checks.check(in_order(spoken, ['Запуск 3']),
                 'Enter after the end: a third run begins, under its heading')
    time.sleep(LISTEN)

    # A pasted line that ends the run: read back with its answer, as a typed one.
    subprocess.run(['xdotool', 'type', '--delay', '25', 'abc'], env=desktop.env, check=True)
    keys(desktop, 'ctrl+a', 'ctrl+x')
    time.sleep(LISTEN)
    report = arrivals[-1]['lines']
    spoken = step(orca_log, lambda: keys(desktop, 'ctrl+v', 'Return'),
                  report + RUN_ENDED, 'a pasted line')
    echoes = count(spoken, 'abc')
    checks.check(echoes == 1 and in_order(spoken, ['abc'] + report),
                 f'a pasted line: its echo heard once, then its answer (echo heard {echoes} '
                 'times)')
    ended(checks, spoken, 'a pasted line', 0)
    time.sleep(LISTEN)

    # At the student's own pace: 12 problems at 1-2 s between lines, each verdict typed over
    # before its last word at an ordinary rate, and said again once the student pauses.
    fresh_start(checks, orca_log, lambda: keys(desktop, 'Return'), 'Enter after the end again',
                'Запуск 4')
    spoken, heard = at_pace(checks, orca_log, desktop, answers(12, 3),
                            [1.0, 1.4, 1.8, 1.2, 1.6, 2.0, 1.1, 1.5, 1.9, 1.3, 1.7],
                            '12 problems at 1-2 s')
    again = [verdict for verdict, times in list(heard.items())[:-1] if times != 2]
    checks.check(not again, '12 problems at 1-2 s: each verdict typed over heard again, once' +
                 (f' (not: {" / ".join(again[:3])})' if again else ''))
    time.sleep(LISTEN)

    # A save in the middle of a run: the next line typed goes to the program (after Firefox's
    # downloads panel, closed by Escape), and the student hears where the file went, once.
    step(orca_log, lambda: (typed(desktop, '15'), keys(desktop, 'Return')),
         ['Введите ответ задачи'], 'a problem before the save')
    time.sleep(LISTEN)
    downloads = os.path.join(desktop.env['HOME'], 'Downloads')
    spoken = step(orca_log, lambda: keys(desktop, 'Tab', 'Tab', 'Tab', 'Return'), [SAVED],
                  '«Сохранить протокол»')
    saves = sum(u.text.count(SAVED) for u in spoken)
    files = sorted(os.listdir(downloads)) if os.path.isdir(downloads) else []
    named = [u.text for u in spoken if SAVED in u.text]
    checks.check(saves == 1 and len(files) == 1 and files[0] in ' '.join(named),
                 f'«Сохранить протокол»: where the file went and its name, said once (said '
                 f'{saves} times; files {files})')
    if engine == 'firefox':
        keys(desktop, 'Escape')
        time.sleep(SETTLE)
    spoken = step(orca_log, lambda: (typed(desktop, '3.36'), keys(desktop, 'Return')),
                  ['3.36', RIGHT], 'a line after the save')
    checks.check(in_order(spoken, [f'3.36 {RIGHT}']),
                 'a line after the save: it reaches the program, and is answered')
    checks.check(len(os.listdir(downloads)) == 1, 'a line after the save: Enter saves nothing')
    time.sleep(LISTEN)

    # «Прервать» by its button: the notice first, then the field, once.
    spoken = step(orca_log, lambda: keys(desktop, 'Tab', 'Tab', 'Return'),
                  [INTERRUPTED, FIELD_LABEL], '«Прервать»')
    fields = count(spoken, FIELD_LABEL)
    checks.check(in_order(spoken, [INTERRUPTED, FIELD_LABEL]) and fields == 1,
                 f'«Прервать»: the notice first, then the field, once (heard {fields} times)')

    # 20 problems at 0.5-0.9 s, then 0: nothing grows, and the ending in order.
    fresh_start(checks, orca_log, lambda: keys(desktop, 'Return'), 'Enter after «Прервать»',
                'Запуск 5')
    before_end = orca_log.mark()
    at_pace(checks, orca_log, desktop, answers(20, 2), [0.5, 0.7, 0.9, 0.6, 0.8],
            '20 problems at 0.5-0.9 s', last=['0'])
    spoken = orca_log.spoken(before_end)
    stop = next((i for i, u in enumerate(spoken) if 'Stop - Program terminated' in u.text), None)
    notice = next((i for i, u in enumerate(spoken) if 'Работа завершена' in u.text), None)
    checks.check(stop is not None and notice is not None and
                 (stop < notice or (stop == notice and in_order(
                     [spoken[stop]], ['Stop - Program terminated', 'Работа завершена']))),
                 '20 problems at 0.5-0.9 s: the log\'s last lines before the ending\'s notice')
    time.sleep(LISTEN)

    reload_in_a_question(checks, orca_log, desktop, 'Запуск 6')
    return checks


def reload_in_a_question(checks, orca_log, desktop, title):
    """A reload in the middle of a question, in the run that Enter after an ending starts
    (`title`): the session comes back with one notice and no old verdict said again, the focus
    in the field; the next answer is judged as before it."""
    step(orca_log, lambda: keys(desktop, 'Return'), [title, 'или 0 для завершения'],
         f'a new run, {title}')
    for line, wanted in [('7', 'Введите ответ на первый вопрос'),
                         ('13.07', 'Введите ответ на второй вопрос')]:
        step(orca_log, lambda: (typed(desktop, line), keys(desktop, 'Return')), [wanted],
             f'«{line}» Enter')
    spoken = step(orca_log, lambda: keys(desktop, 'F5'), [SESSION_RESTORED],
                  'a reload in the middle of a question')
    notices = count(spoken, SESSION_RESTORED)
    old = [text for text in ['Ответ правильный', 'Ответ неправильный', '13.07']
           if count(spoken, text) > 0]
    checks.check(notices == 1 and not old,
                 f'a reload: «{SESSION_RESTORED}» heard once (heard {notices} times), no old '
                 f'verdict or line again' + (f' (heard: {" / ".join(old)})' if old else ''))
    spoken = step(orca_log, lambda: (typed(desktop, '0.4'), keys(desktop, 'Return')),
                  ['Ответ правильный'], '«0.4» Enter after the reload')
    checks.check(in_order(spoken, ['0.4', 'Ответ правильный']),
                 'after the reload: the answer to the second question is judged right')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--browser', choices=['chromium', 'firefox'], required=True)
    parser.add_argument('--site', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('--locales', required=True)
    parser.add_argument('--keep-log', help="copy Orca's debug file here")
    args = parser.parse_args()

    # A SIGTERM (a CI timeout) stops the desktop as a failure does.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    arrivals = arrivals_of(args.program, PLAN)
    folder = tempfile.mkdtemp(prefix='thermocheck-speech-')
    desktop = Desktop(folder, os.path.abspath(args.locales))
    orca_log = SpeechLog(os.path.join(folder, 'orca-debug.txt'))
    started = time.monotonic()
    status = 1
    try:
        print(f'{args.browser} under Orca:', flush=True)
        checks = session(desktop, args.browser, os.path.abspath(args.site), arrivals, orca_log)
        status = 1 if checks.failed else 0
    except Failure as failure:
        print(f'  the desktop did not come up: {failure}', flush=True)
        status = 2
    finally:
        desktop.stop_all()
        if args.keep_log and os.path.exists(orca_log.path):
            shutil.copyfile(orca_log.path, args.keep_log)
        if status == 2:
            for name in sorted(os.listdir(folder)):
                if name.endswith('.log'):
                    with open(os.path.join(folder, name), errors='replace') as log:
                        print(f'--- {name}\n' + ''.join(log.readlines()[-20:]))
        shutil.rmtree(folder, ignore_errors=True)
    print(f'  {args.browser}: {"every check held" if status == 0 else "FAILED"} '
          f'in {time.monotonic() - started:.0f} s', flush=True)
    return status


if __name__ == '__main__':
    sys.exit(main())
