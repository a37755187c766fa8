# The session shared by the package and archive checks, to be sourced: «0» at the first number
# prompt, with input and output redirected, run by a packaged program and by the program that
# was built and tested, whose bytes the golden transcripts hold: the packaged one must write
# the same bytes, nothing to standard error, and end with status 0.
#
#   check_zero_session WORK_DIR TESTED_PROGRAM COMMAND...   # 0 when COMMAND's run is the same

check_zero_session() {
  local work=$1 tested=$2
  shift 2

  local status=0
  printf '0\n' | "$tested" > "$work/expected.out" 2> "$work/expected.err" || status=$?
  if [[ $status -ne 0 || -s $work/expected.err || ! -s $work/expected.out ]]; then
    echo "the tested program $tested gives no session to compare with: status $status," \
      "stderr: $(cat -v "$work/expected.err")" >&2
    return 1
  fi

  status=0
  printf '0\n' | "$@" > "$work/actual.out" 2> "$work/actual.err" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "exit status $status, expected 0; stderr: $(cat -v "$work/actual.err")" >&2
    return 1
  fi
  if [[ -s $work/actual.err ]]; then
    echo "standard error is not empty: $(cat -v "$work/actual.err")" >&2
    return 1
  fi
  if ! cmp -s "$work/expected.out" "$work/actual.out"; then
    cmp "$work/expected.out" "$work/actual.out" >&2 || true
    diff <(od -An -c "$work/expected.out") <(od -An -c "$work/actual.out") | head -20 >&2 || true
    echo "standard output differs from the tested program's" >&2
    return 1
  fi
}
