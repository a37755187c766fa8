#!/usr/bin/env bash
# Checks the sizes that README.md's "Performance" gives of the stripped programs against the
# files the release and Debian builds made: the static program and its floor from RELEASE_DIR,
# the dynamic program (the one the packages install) from DEB_DIR.
#
#   .ci/readme_sizes_check.sh build-release build-deb
#
# The README writes each size as "about N bytes", N rounded to a hundred, for the toolchain it
# names, Debian 12's g++ 12 and glibc 2.36; the static program is nine tenths glibc, and
# another compiler or C library moves both by more than any change of ours, so with another the
# check says so and passes. A figure holds while the file is within 1 % of it: a change of a
# few hundred bytes of our code leaves the README true, and the C++ run-time's exception
# machinery (54 000 bytes) or the dynamic program's share of a new library would not.
set -euo pipefail

check_name=readme_sizes_check
source "$(dirname "$0")/check_helpers.sh"
if [[ $# -ne 2 ]]; then
  echo "usage: $0 RELEASE_DIR DEB_DIR" >&2
  exit 2
fi
readme=$(dirname "$0")/../README.md

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt")
toolchain="$(basename "$compiler") $("$compiler" -dumpversion), $(getconf GNU_LIBC_VERSION)"
if [[ $toolchain != "g++ 12, glibc 2.36" && $toolchain != "c++ 12, glibc 2.36" ]]; then
  step "README.md's sizes are of g++ 12 and glibc 2.36, this build's toolchain is $toolchain: not compared"
  exit 0
fi

# The figure in README.md that the sed expression PATTERN picks out, blanks taken out.
figure() {
  local found
  found=$(sed -n "$1" "$readme" | tr -d ' ')
  [[ $found =~ ^[0-9]+$ ]] || fail "README.md gives no $2 (sed -n '$1')"
  echo "$found"
}

# Compares the size of FILE with the README's FIGURE for WHAT, to 1 %.
compare() {
  local file=$1 stated=$2 what=$3 size
  [[ -f $file ]] || fail "no $file"
  size=$(stat -c %s "$file")
  if ((100 * (size > stated ? size - stated : stated - size) > stated)); then
    fail "README.md gives the $what as about $stated bytes, $file is $size"
  fi
  step "the $what: $size bytes, README.md about $stated"
}

row='s/^| size of the static, stripped binary | about \([0-9 ]*\) bytes | about \([0-9 ]*\) bytes |.*/'
static=$(figure "${row}\1/p" "static program's size")
floor=$(figure "${row}\2/p" "floor's size")
dynamic=$(figure 's/.*stripped binary of about \([0-9 ]*\) bytes.*/\1/p' "dynamic program's size")
compare "$1/thermocheck" "$static" "static program"
compare "$1/bench/session_floor" "$floor" "floor program"
compare "$2/thermocheck" "$dynamic" "dynamic program"
