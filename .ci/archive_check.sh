#!/usr/bin/env bash
# Checks the stand-alone archive that `cmake --workflow --preset release` left in BUILD_DIR: it
# unpacks into one directory with the program, the manual pages, README, the Russian guide,
# licence and changelog, its members owned by root with modes 0755 and 0644, the program is
# within its size budget beyond an empty program of the same toolchain, and the unpacked
# program runs the scripted session with nothing else around it, the unpacked directory as its
# root file system and an empty environment, giving the bytes of the program that was built and
# tested (TESTED_PROGRAM). Runs as root (chroot).
#
#   .ci/archive_check.sh build-release build/thermocheck
set -euo pipefail
source "$(dirname "$0")/zero_session.sh"

check_name=archive_check
source "$(dirname "$0")/check_helpers.sh"
take_build_dir_and_tested_program "$@"
require_root "chroot"

version=$(cpack_version "$build")
name=thermocheck-$version-linux-$(uname -m)
archive=$build/$name.tar.gz
[[ -f $archive ]] || fail "no $archive: make it with 'cmake --workflow --preset release'"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/unpacked"
step "unpacking $(basename "$archive")"
tar -xzf "$archive" -C "$work/unpacked"
[[ $(ls "$work/unpacked") == "$name" ]] || fail "the archive does not unpack into $name/ alone"
root=$work/unpacked/$name

expected_files="bin/thermocheck
share/doc/thermocheck/CHANGELOG.md
share/doc/thermocheck/LICENSE
share/doc/thermocheck/README.md
share/doc/thermocheck/README.ru.md
share/man/man1/thermocheck.1.gz
share/man/ru/man1/thermocheck.1.gz"
files=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[[ $files == "$expected_files" ]] || fail "the archive holds
$files
instead of
$expected_files"
[[ -x $root/bin/thermocheck ]] || fail "bin/thermocheck is not executable"
check_member_modes < <(tar -tvzf "$archive" | awk '{ print $1, $2, $6 }')
# The program carries no exception or string machinery. Its bytes are counted beyond those of
# an empty program that the same build links with the same compiler, libraries and options
# (app/size_baseline.cpp), so that the libraries' share of every program, which a new C
# library or compiler moves, is not charged to it. Built by g++ 12 against Debian 12's static
# glibc 2.36 the empty program is 674 504 bytes and the program 712 776, 38 272 beyond: ours
# some 35 000, the C library's functions that it calls and libstdc++'s type information and
# operator delete the rest. One throw, new, std::string or guarded static brings the C++
# run-time's exception machinery, 57 952 bytes more; a bounds-checked string_view::substr some
# 62 000: the budget leaves 5 728 bytes of growth and catches each of them. A malloc adds
# nothing, since the static C library holds its heap anyway: the test
# thermocheck_allocates_and_throws_nothing reads the program's objects for that.
step "building the empty program of the same toolchain"
cmake --build "$build" --target size_baseline > "$work/baseline.log" 2>&1 ||
  fail "the empty program does not build: $(cat "$work/baseline.log")"
baseline=$(stat -c %s "$build/size_baseline")
size=$(stat -c %s "$root/bin/thermocheck")
growth_budget=44000
((size - baseline <= growth_budget)) ||
  fail "bin/thermocheck is $size bytes, $((size - baseline)) beyond the empty program's" \
    "$baseline: over its budget of $growth_budget"
gzip -t "$root/share/man/man1/thermocheck.1.gz" || fail "the manual page is not gzip data"
# The Russian guide is the source's, the README opens with how to start the unpacked program,
# and the Russian manual page renders without a warning.
docs=$root/share/doc/thermocheck
cmp -s "$docs/README.ru.md" "$(dirname "$0")/../README.ru.md" ||
  fail "README.ru.md is not the source's"
[[ $(sed -n 3p "$docs/README.md") == "Starting the program: "* ]] ||
  fail "README.md does not open with how to start the program"
rendered=$(LC_ALL=C.UTF-8 man --warnings -l "$root/share/man/ru/man1/thermocheck.1.gz" \
  2> "$work/man.err")
[[ ! -s $work/man.err ]] || fail "the Russian manual page warns: $(cat "$work/man.err")"
grep -q '^ДИАГНОСТИКА$' <<< "$rendered" || fail "the Russian manual page shows no ДИАГНОСТИКА"

# In a root of its own the program finds no dynamic loader, no library and no tool.
step "running one session with bin/thermocheck as the only program in its root"
check_zero_session "$work" "$tested" env -i "$(command -v chroot)" "$root" /bin/thermocheck ||
  fail "the unpacked program's session"
step "OK: $(basename "$archive")"
