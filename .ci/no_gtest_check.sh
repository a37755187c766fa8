#!/usr/bin/env bash
# ./run on a machine with a C++ compiler and CMake but no GoogleTest. A clean clone of the
# repository (what is committed) is built by ./run in a mount namespace of its own, where every
# file of GoogleTest's packages (headers, libraries, CMake package, pkg-config files and the
# sources in /usr/src) is hidden by an overlay of /usr that removes it; the session of «0» must
# then give the bytes of the program that was built and tested (TESTED_PROGRAM) and status 0,
# and the build's log must say that GoogleTest was not found, which shows that the hiding
# worked.
#
#   bash .ci/no_gtest_check.sh build/thermocheck   # as root: a mount namespace, and mounts
set -euo pipefail
check_name=no_gtest_check
here=$(cd "$(dirname "$0")" && pwd)
source "$here/check_helpers.sh"
source "$here/zero_session.sh"

googletest_packages=(libgtest-dev libgmock-dev googletest)

if [[ ${1-} != --without-googletest ]]; then
  if [[ $# -ne 1 ]]; then
    echo "usage: $0 TESTED_PROGRAM" >&2
    exit 2
  fi
  tested=$(realpath "$1")
  [[ -x $tested ]] || fail "the tested program $1 is not there: build it with the default preset"
  require_root "GoogleTest is hidden in a mount namespace of its own"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  git clone --quiet "$here/.." "$work/clone"
  step "a clone of $(git -C "$work/clone" rev-parse --short HEAD), GoogleTest hidden"
  unshare --mount --propagation private bash "$0" --without-googletest "$work" "$tested"
  step "ok"
  exit 0
fi

# In the private mount namespace: /usr as it is, less every file of GoogleTest's packages, each
# a whiteout in the overlay's upper layer.
work=$2
tested=$3
mkdir -p "$work/usr" "$work/overlay-work"
dpkg -L "${googletest_packages[@]}" | sort -u | while read -r path; do
  if [[ $path == /usr/* && (-f $path || -L $path) && ! -d $path ]]; then
    mkdir -p "$work/usr/$(dirname "${path#/usr/}")"
    mknod "$work/usr/${path#/usr/}" c 0 0
  fi
done
mount -t overlay overlay -o "lowerdir=/usr,upperdir=$work/usr,workdir=$work/overlay-work" /usr
for gone in /usr/include/gtest/gtest.h /usr/include/gmock/gmock.h /usr/src/googletest/CMakeLists.txt \
    /usr/lib/*/libgtest.a /usr/lib/*/libgtest_main.a /usr/lib/*/cmake/GTest/GTestConfig.cmake; do
  [[ ! -e $gone ]] || fail "$gone is still there"
done

cd "$work/clone"
check_zero_session "$work" "$tested" ./run || fail "./run's session of «0» without GoogleTest"
grep -q 'GoogleTest was not found' build/build.log ||
  fail "the build found a GoogleTest: build/build.log says nothing of its absence"
