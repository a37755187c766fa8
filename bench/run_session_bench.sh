#!/usr/bin/env bash
# The scripted-session benchmark: runs the program and the session floor side by side on a
# generated session and prints the figures, each with the command that measured it.
#
#   bench/run_session_bench.sh --program build-release/thermocheck \
#       --floor build-release/bench/session_floor \
#       --generator build-release/bench/session_generator \
#       [--benchmarks build-release/bench/thermocheck_benchmarks] \
#       [--questions 100000] [--runs 15] [--startup-runs 500] [--workdir DIR] [--no-strace]
#
# Builds nothing. Needs bash 5 (EPOCHREALTIME), cmp and awk; strace, perf and /usr/bin/time
# are used when present. Timed runs alternate between program and floor, and which goes first,
# so that load from other processes falls on both alike; medians are reported.
set -euo pipefail

program= floor= generator= benchmarks= questions=100000 runs=15 startup_runs=500 workdir=
use_strace=true
while (($#)); do
  case $1 in
    --no-strace) use_strace=false; shift; continue ;;
    --program) program=$2 ;;
    --floor) floor=$2 ;;
    --generator) generator=$2 ;;
    --benchmarks) benchmarks=$2 ;;
    --questions) questions=$2 ;;
    --runs) runs=$2 ;;
    --startup-runs) startup_runs=$2 ;;
    --workdir) workdir=$2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift 2
done
for tool in "$program" "$floor" "$generator" ${benchmarks:+"$benchmarks"}; do
  [[ -x $tool ]] || { echo "not an executable: '$tool' (see the usage at the top)" >&2; exit 2; }
done
if [[ -z $workdir ]]; then
  workdir=$(mktemp -d)
  trap 'rm -rf "$workdir"' EXIT
fi
session=$workdir/session.txt
zero=$workdir/zero.txt
printf '0\n' >"$zero"

have_perf=false
if command -v perf >/dev/null &&
   perf stat -x, -e duration_time,user_time,system_time -o /dev/null true 2>/dev/null; then
  have_perf=true
fi

# One run of BINARY < INPUT > OUTPUT; prints "wall user sys" in seconds (user and sys are "-"
# without perf). perf's duration_time spans the child alone, not perf's own start-up.
measure() {
  local binary=$1 input=$2 output=$3
  if $have_perf; then
    perf stat -x, -e duration_time,user_time,system_time -o "$workdir/perf.txt" \
      "$binary" <"$input" >"$output" || true
    awk -F, '$3 == "duration_time" { w = $1 } $3 == "user_time" { u = $1 } $3 == "system_time" { s = $1 }
             END { printf "%.6f %.6f %.6f\n", w / 1e9, u / 1e9, s / 1e9 }' "$workdir/perf.txt"
  else
    local start=$EPOCHREALTIME
    "$binary" <"$input" >"$output" || true
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f - -\n", b - a }'
  fi
}
median() {  # median of column $1 of standard input
  awk -v c="$1" '{ print $c }' | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "-" }'; }
per_question_ns() { awk -v t="$1" -v q="$questions" 'BEGIN { printf "%.0f", t / q * 1e9 }'; }

# Runs program and floor alternately, `count` times each, on INPUT with output to OUTPUT;
# leaves the "wall user sys" lines in $workdir/program.times and $workdir/floor.times.
alternate() {
  local count=$1 input=$2 output=$3 run binary
  : >"$workdir/program.times"
  : >"$workdir/floor.times"
  for ((run = 0; run < count; run++)); do
    local order=("$program" "$floor")
    ((run % 2 == 0)) || order=("$floor" "$program")
    for binary in "${order[@]}"; do
      if [[ $binary == "$program" ]]; then
        measure "$binary" "$input" "$output" >>"$workdir/program.times"
      else
        measure "$binary" "$input" "$output" >>"$workdir/floor.times"
      fi
    done
  done
}

echo "== Machine"
echo "nproc: $(nproc); CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "kernel: $(uname -r); load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "work directory: $workdir ($(stat -f -c %T "$workdir"))"
echo

echo "== Binaries"
for binary in "$program" "$floor"; do
  kind=$(file -b "$binary" 2>/dev/null | grep -oE '(statically|dynamically) linked|not stripped|stripped' | paste -sd, - || true)
  echo "$binary: $(stat -c %s "$binary") bytes (${kind:-linkage unknown})"
done
echo "command: stat -c %s $program"
echo

echo "== Session"
echo "command: $generator $session $questions"
"$generator" "$session" "$questions"
echo "$(wc -l <"$session") lines, $(stat -c %s "$session") bytes"
echo

echo "== Same output"
set +e
"$program" <"$session" >"$workdir/program.out" 2>"$workdir/program.err"
program_status=$?
"$floor" <"$session" >"$workdir/floor.out"
floor_status=$?
set -e
echo "exit status: program $program_status, floor $floor_status"
if [[ $program_status -ne 0 ]]; then
  echo "the program did not finish the session; its standard error:"
  cat "$workdir/program.err"
  exit 1
fi
if ! cmp "$workdir/program.out" "$workdir/floor.out"; then
  echo "program and floor differ: the floor does not mirror the program"
  exit 1
fi
echo "program and floor wrote the same $(stat -c %s "$workdir/program.out") bytes"
echo

if $use_strace && command -v strace >/dev/null; then
  echo "== System calls"
  # strace -C: every call, then the summary table of strace -c, in one run.
  trace() {  # trace BINARY INPUT TRACE_FILE
    strace -qq -C -s 0 -o "$3" "$1" <"$2" >/dev/null || true
  }
  # One line per read or write: the call, descriptor, requested count and result.
  transfers() {
    sed -nE 's/^(read|write)\(([0-9]+), [^,]*, ([0-9]+)\) += (-?[0-9]+).*/\1 \2 \3 \4/p' "$1"
  }
  # name=count of every call in the summary table but read and write.
  other_calls() {
    awk '/^% time/ { table = 1; next } table && $1 !~ /^-/ && $NF != "total" &&
         $NF != "read" && $NF != "write" { print $NF "=" $4 }' "$1" | sort | paste -sd' ' -
  }
  for binary in "$program" "$floor"; do
    name=$(basename "$binary")
    trace "$binary" "$session" "$workdir/$name.session.strace"
    trace "$binary" "$zero" "$workdir/$name.zero.strace"
    echo "command: strace -C -o TRACE $binary < session.txt > /dev/null (the summary part)"
    sed -n '/^% time/,$p' "$workdir/$name.session.strace"
    echo "calls other than read and write, whole session: $(other_calls "$workdir/$name.session.strace")"
    echo "calls other than read and write, immediate 0:   $(other_calls "$workdir/$name.zero.strace")"
    echo
  done
  program_trace=$workdir/$(basename "$program").session.strace
  floor_trace=$workdir/$(basename "$floor").session.strace
  if cmp -s <(transfers "$program_trace") <(transfers "$floor_trace"); then
    echo "program and floor make the same $(transfers "$program_trace" | wc -l) read and write calls, in the same order (descriptor, size and result of each)"
  else
    echo "the read and write calls of program and floor differ; first differences:"
    diff <(transfers "$program_trace") <(transfers "$floor_trace") | head -10 || true
  fi
  transfers "$program_trace" | awk -v q="$questions" '{ n[$1]++ }
    END { printf "per question: %.3f writes, %.3f reads\n", n["write"] / q, n["read"] / q }'
  echo "the program's calls on an immediate 0, reads and writes left out:"
  grep -vE '^(read|write)\(|^% time|^-|^ *[0-9.]+ +[0-9.]+|^100' "$workdir/$(basename "$program").zero.strace" |
    sed 's/^/  /'
  echo
fi

timing_source="wall time from EPOCHREALTIME around the run"
$have_perf && timing_source="perf stat -e duration_time,user_time,system_time"
echo "== Scripted session: program against floor, alternately, $runs runs each ($timing_source)"
for sink in "$workdir/sink.out" /dev/null; do
  alternate "$runs" "$session" "$sink"
  echo "command: BINARY < session.txt > $sink"
  for who in program floor; do
    wall=$(median 1 <"$workdir/$who.times")
    user=$(median 2 <"$workdir/$who.times")
    sys=$(median 3 <"$workdir/$who.times")
    printf '  %-8s median wall %s s (%s ns per question), user %s s, sys %s s\n' \
      "$who:" "$wall" "$(per_question_ns "$wall")" "$user" "$sys"
    printf -v "${who}_wall" '%s' "$wall"
  done
  echo "  program / floor, median wall time: $(ratio "$program_wall" "$floor_wall") (target: at most 1.2)"
  echo "  every run, wall seconds: program $(awk '{ print $1 }' "$workdir/program.times" | paste -sd' ' -)"
  echo "                           floor   $(awk '{ print $1 }' "$workdir/floor.times" | paste -sd' ' -)"
done
echo

if [[ -n $benchmarks ]]; then
  echo "== The program's own cost per question, system calls taken out (in-process session)"
  echo "command: $benchmarks --benchmark_filter=session_in_process"
  "$benchmarks" --benchmark_filter=session_in_process 2>/dev/null | grep -E 'session_in_process'
  echo
fi

if [[ -x /usr/bin/time ]]; then
  echo "== Peak resident memory of a whole session"
  for binary in "$program" "$floor"; do
    /usr/bin/time -v "$binary" <"$session" >/dev/null 2>"$workdir/time.txt" || true
    echo "command: /usr/bin/time -v $binary < session.txt > /dev/null"
    echo "  $(grep 'Maximum resident set size' "$workdir/time.txt" | sed 's/^[[:space:]]*//') (target for the program: under 1024)"
  done
  echo
fi

echo "== Start-up to exit on an immediate 0: program against floor, alternately, $startup_runs runs each"
alternate "$startup_runs" "$zero" /dev/null
echo "command: BINARY < zero.txt > /dev/null ($timing_source)"
for who in program floor; do
  wall=$(median 1 <"$workdir/$who.times")
  printf '  %-8s median %s us\n' "$who:" "$(awk -v t="$wall" 'BEGIN { printf "%.1f", t * 1e6 }')"
  printf -v "${who}_wall" '%s' "$wall"
done
echo "  program / floor, median: $(ratio "$program_wall" "$floor_wall") (target: at most 1.5)"
