#!/usr/bin/env bash
# Runs a fuzzer for SECONDS on a copy of its seeds and shows the figures of the run. The whole
# log is kept beside the fuzzer as NAME.log, and an input that fails is written there too; when
# the run fails, the end of the log (the report and its stack trace) is shown as well.
#
#   .ci/fuzz.sh build-fuzz/checker/dialogue_fuzzer checker/dialogue_fuzzer_corpus 20
set -euo pipefail
if [[ $# -ne 3 ]]; then
  echo "usage: $0 FUZZER SEED_DIR SECONDS" >&2
  exit 2
fi
fuzzer=$1
seeds=$2
seconds=$3
log=$fuzzer.log
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$seeds"/* "$corpus/"

# Undefined behaviour stops the run with its stack, whatever the build's recovery default.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

echo "$fuzzer"
status=0
"$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$(dirname "$fuzzer")/" \
  "$corpus" >"$log" 2>&1 || status=$?
grep -E "^(Done|stat::)" "$log" || true
if ((status != 0)); then
  echo "---- the last 60 lines of $log"
  tail -n 60 "$log"
  echo "fuzz: $fuzzer failed with status $status; its whole log is $log" >&2
  exit 1
fi
