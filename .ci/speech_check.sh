#!/usr/bin/env bash
# What a blind student hears: the built page in Chromium and in Firefox under the Orca screen
# reader on a Russian desktop, driven by real key presses (web/speech_test.py says what it
# checks). The site folder may be given, for instance a copy with a fault planted in it.
#
#   bash .ci/speech_check.sh [SITE]          (default: build-web/site, after the web workflow)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build-web/site}
program=build-web/thermocheck.js
[[ -f $site/index.html && -f $program ]] || {
  echo "no $site/index.html or $program: build the web preset first" >&2
  exit 2
}

# The Russian locale, made without root into a folder of its own; the test's one child is
# stopped by its id if this script is. Orca's whole debug log is kept in build-web/.
locales=$(mktemp -d)
child=
finish() {
  [[ -z $child ]] || kill -TERM "$child" 2>/dev/null || true
  [[ -z $child ]] || wait "$child" 2>/dev/null || true
  rm -rf "$locales"
}
trap finish EXIT
trap 'exit 143' TERM INT
localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8"

# Debian's own python3, which has Orca's modules, whatever python3 comes first on PATH.
# speak BROWSER LOG: one session under Orca, its debug log kept as LOG.
speak() {
  /usr/bin/python3 web/speech_test.py --browser "$1" --site "$site" \
    --program "$program" --locales "$locales" --keep-log "$2" &
  child=$!
  local status=0
  wait "$child" || status=$?
  child=
  return "$status"
}
# An engine that fails is given one more session, and both logs are kept: in Firefox, now and
# then (in 1 session of 13 here), Orca does not speak the opening screen, the page's first
# live addition after the navigation, though the log holds it. A fault of the page fails both
# sessions.
failed=0
for browser in chromium firefox; do
  log=build-web/speech-orca-$browser.txt
  speak "$browser" "$log" && continue
  echo "speech_check: $browser failed; one more session (the first one's log: $log.first)"
  [[ ! -f $log ]] || mv "$log" "$log.first"
  speak "$browser" "$log" || failed=1
done
exit "$failed"
