#!/usr/bin/env bash
# The heap and throw check refuses what it is there to refuse: objects compiled by the build's
# own compiler, each with one planted fault (a new, a throw, a function-local static whose
# initialiser runs at run time and so is guarded), each fail it naming the reference, and one
# without a fault, a class with a virtual destructor among it, passes.
#
#   .ci/heap_and_throw_check_test.sh CXX NM OBJDUMP [COMPILER_FLAG...]
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: $0 CXX NM OBJDUMP [COMPILER_FLAG...]" >&2
  exit 2
fi
cxx=$1
nm=$2
objdump=$3
shift 3
flags=("$@")
check=$(dirname "$0")/heap_and_throw_check.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# NAME, the symbol the check must name (empty: none), and the source.
plant() {
  local name=$1 symbol=$2 source=$3
  printf '%s\n' "$source" > "$work/$name.cpp"
  "$cxx" "${flags[@]}" -std=c++20 -O2 -c "$work/$name.cpp" -o "$work/$name.o"
  local status=0
  bash "$check" "$nm" "$objdump" "$work/$name.o" > "$work/$name.log" 2>&1 || status=$?
  if [[ -z $symbol ]]; then
    if [[ $status -ne 0 ]]; then
      echo "FAIL: $name, with nothing planted, fails the check:" >&2
      cat "$work/$name.log" >&2
      return 1
    fi
  elif [[ $status -eq 0 ]] || ! grep -q "refers to $symbol" "$work/$name.log"; then
    echo "FAIL: $name passes the check, or fails it without naming $symbol:" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
  echo "ok: $name"
}

broken=0
plant clean "" '
struct Shape {
  virtual ~Shape();
  virtual int corners() const { return 0; }
};
Shape::~Shape() = default;
int corners(const Shape& shape) { return shape.corners() + 1; }' || broken=1
plant new _Znw '
int* make() { return new int(7); }' || broken=1
plant throw __cxa_throw '
int checked(int value) {
  if (value < 0) throw value;
  return value;
}' || broken=1
plant guarded_static __cxa_guard_acquire '
struct Clock {
  Clock();
  int ticks;
};
int ticks() {
  static Clock clock;
  return clock.ticks;
}' || broken=1
exit "$broken"
