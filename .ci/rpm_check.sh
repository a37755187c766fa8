#!/usr/bin/env bash
# Checks the RPM package that `cmake --workflow --preset rpm` left in BUILD_DIR as a user of an
# RPM-based system meets it: rpmlint finds nothing (with the settings in .ci/rpmlint.toml),
# `rpm -qlpv` lists the program, the manual pages and the documents owned by root with modes
# 0755 and 0644, the package names its licence, version and libraries, and the program unpacked
# with rpm2cpio and cpio runs one scripted session with the bytes of the program that was built
# and tested (TESTED_PROGRAM). Needs no root: nothing is installed.
#
#   .ci/rpm_check.sh build-rpm build/thermocheck
set -euo pipefail
source "$(dirname "$0")/zero_session.sh"

check_name=rpm_check
source "$(dirname "$0")/check_helpers.sh"
take_build_dir_and_tested_program "$@"

version=$(cpack_version "$build")
rpm=$build/thermocheck-$version-1.$(uname -m).rpm
[[ -f $rpm ]] || fail "no $rpm: make it with 'cmake --workflow --preset rpm'"

step "rpmlint $(basename "$rpm")"
rpmlint_status=0
rpmlint_output=$(rpmlint -c "$(dirname "$0")/rpmlint.toml" "$rpm") || rpmlint_status=$?
printf '%s\n' "$rpmlint_output" | grep -v -e '^=* rpmlint session starts' -e '^rpmlint: ' \
  -e '^configuration:' -e '^    ' -e '^checks: ' -e '^$' || true
[[ $rpmlint_status -eq 0 ]] || fail "rpmlint exit status $rpmlint_status"
grep -q ' 0 errors, 0 warnings' <<< "$rpmlint_output" || fail "rpmlint reports findings"

query() { rpm -qp --queryformat "$1" "$rpm"; }
[[ $(query '%{NAME} %{VERSION} %{LICENSE}') == "thermocheck $version MIT" ]] ||
  fail "the package is '$(query '%{NAME} %{VERSION} %{LICENSE}')'"
for tag in SUMMARY DESCRIPTION URL GROUP CHANGELOGTEXT; do
  [[ -n $(query "%{$tag}") && $(query "%{$tag}") != "(none)" ]] || fail "the package has no $tag"
done
# The program is dynamic; rpmbuild names the libraries it loads.
rpm -qp --requires "$rpm" | grep -q '^libc\.so\.6' || fail "the package does not require libc"

# Every entry: mode, owner, group and path; what the package must hold, and nothing else.
step "rpm -qlpv $(basename "$rpm")"
listing=$(rpm -qlpv "$rpm")
printf '%s\n' "$listing"
entries=$(awk '{ print $1, $3, $4, $NF }' <<< "$listing")
docs=/usr/share/doc/thermocheck
expected="-rwxr-xr-x root root /usr/bin/thermocheck
drwxr-xr-x root root $docs
-rw-r--r-- root root $docs/CHANGELOG.md
-rw-r--r-- root root $docs/LICENSE
-rw-r--r-- root root $docs/README.md
-rw-r--r-- root root $docs/README.ru.md
-rw-r--r-- root root /usr/share/man/man1/thermocheck.1.gz
-rw-r--r-- root root /usr/share/man/ru/man1/thermocheck.1.gz"
while read -r line; do
  grep -qxF -e "$line" <<< "$entries" || fail "the package holds no '$line'"
done <<< "$expected"
check_member_modes < <(awk '{ print $1, $3 "/" $4, $NF }' <<< "$listing")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
step "unpacking with rpm2cpio and cpio"
mkdir "$work/root"
(cd "$work/root" && rpm2cpio "$rpm" | cpio -idm --quiet)
program=$work/root/usr/bin/thermocheck
[[ -x $program ]] || fail "usr/bin/thermocheck is not in the unpacked files"
for page in man1 ru/man1; do
  gzip -t "$work/root/usr/share/man/$page/thermocheck.1.gz" ||
    fail "the manual page in $page is not gzip data"
done
# The Russian guide is the source's, and the README opens with how to start this package's
# program, not the archive's.
source_dir=$(dirname "$0")/..
cmp -s "$work/root$docs/README.ru.md" "$source_dir/README.ru.md" ||
  fail "README.ru.md is not the source's"
[[ $(sed -n 3p "$work/root$docs/README.md") == $(head -n 1 "$source_dir/doc/start/rpm.md") ]] ||
  fail "README.md does not open with how to start the installed program"
step "running one session with the unpacked usr/bin/thermocheck"
check_zero_session "$work" "$tested" env LC_ALL=C "$program" ||
  fail "the unpacked program's session"
step "OK: $(basename "$rpm")"
