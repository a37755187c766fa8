#!/usr/bin/env bash
# What a blind student hears: the built page in Chromium and in Firefox under the Orca screen
# reader on a Russian desktop, driven by real key presses (web/tests/speech_test.py says what it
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

# Debian's own python3, which has Orca's modules, whatever python3 comes first on PATH. One
# session an engine, Orca's debug log kept as build-web/speech-orca-BROWSER.txt.
failed=0
for browser in chromium firefox; do
  /usr/bin/python3 web/tests/speech_test.py --browser "$browser" --site "$site" \
    --program "$program" --locales "$locales" --keep-log "build-web/speech-orca-$browser.txt" &
  child=$!
  wait "$child" || failed=1
  child=
done
exit "$failed"
