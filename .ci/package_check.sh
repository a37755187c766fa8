#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, installs it with dpkg, runs one
# scripted session with the installed program, checks that man finds the page, and removes the
# package again. Runs as root on Debian 12.
#
#   .ci/package_check.sh build-release
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
if [[ $(id -u) -ne 0 ]]; then
  echo "package_check: must run as root (dpkg -i)" >&2
  exit 2
fi

fail() {
  echo "package_check: FAIL: $*" >&2
  exit 1
}
step() { echo "package_check: $*"; }

# man -w needs man-db, which minimal images leave out.
if ! command -v man > /dev/null; then
  step "installing man-db"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends man-db > /dev/null
fi

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ -n $version ]] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
deb=$build/thermocheck_${version}_$(dpkg --print-architecture).deb

step "building $(basename "$deb")"
rm -f "$deb"
(cd "$build" && cpack -G DEB > cpack-deb.log) || {
  cat "$build/cpack-deb.log" >&2
  fail "cpack -G DEB"
}
[[ -f $deb ]] || fail "cpack made no $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == thermocheck ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
for name in Maintainer Section Description; do
  [[ -n $(field "$name") ]] || fail "the control file has no $name"
done

contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
for path in ./usr/bin/thermocheck ./usr/share/man/man1/thermocheck.1.gz \
  ./usr/share/doc/thermocheck/README.md ./usr/share/doc/thermocheck/CHANGELOG.md; do
  grep -qxF "$path" <<< "$contents" || fail "$path is not in the package"
done

# Minimal images tell dpkg not to unpack manual pages (path-exclude in /etc/dpkg/dpkg.cfg.d/);
# a path-include given after them on the command line brings this one page back.
dpkg_options=()
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  step "dpkg excludes /usr/share/man here; including the thermocheck page"
  dpkg_options+=(--path-include=/usr/share/man/man1/thermocheck.1.gz)
fi

installed=no
remove_package() {
  if [[ $installed == yes ]]; then
    dpkg --purge thermocheck > /dev/null || echo "package_check: dpkg --purge failed" >&2
  fi
}
trap remove_package EXIT

step "installing"
dpkg "${dpkg_options[@]}" --install "$deb" > /dev/null
installed=yes
program=/usr/bin/thermocheck
[[ -x $program ]] || fail "$program is missing after dpkg --install"
dpkg --listfiles thermocheck | grep -qxF /usr/share/man/man1/thermocheck.1.gz ||
  fail "dpkg does not list the manual page"

# A static program must have no dependencies, a dynamic one must name its libraries.
depends=$(field Depends)
if ldd "$program" > /dev/null 2>&1; then
  [[ -n $depends ]] || fail "the program is dynamic but the package has no Depends"
else
  [[ -z $depends ]] || fail "the program is static but the package depends on '$depends'"
fi

# The session: «0» at the first number prompt. With input and output redirected every record's
# line end is written in front of the next record; the stop then ends the last prompt line, writes
# its text and one more line end. The records are the opening screen and the number prompt.
blanks() { printf "%$1s\n" ''; }
expected_records() {
  blanks 21
  echo ' ПРОГРАММА ДЛЯ КОНТРОЛЯ ПРАВИЛЬНОСТИ РЕШЕНИЯ ЗАДАЧ'
  blanks 23
  echo '     ИНДИВИДУАЛЬНЫХ ЗАДАНИЙ ПО ТЕРМОДИНАМИКЕ'
  blanks 21
  echo ' ПРАВИЛА РАБОТЫ С ПРОГРАММОЙ'
  blanks 27
  echo ' Если в условии задачи не задано иное, то'
  echo ' ответы вводятся в следующих единицах измерений:'
  echo ' масса (г), массовая доля (в долях единицы),'
  echo ' объем (л), температура (К),'
  echo ' теплота, энтальпия (кДж,кДж/моль),'
  echo ' энтропия (Дж/К, Дж/моль.К).'
  blanks 25
  echo ' Вводится численный ответ задачи,'
  echo ' содержащий не менее трех значащих цифр,'
  echo ' например, 0.00102 или 1.02e-3.'
  echo ' Размерности величин не вводятся.'
  blanks 21
  echo ' Количество теплоты, независимо от того поглощается она'
  echo ' или выделяется, вводится как положительная величина.'
  blanks 21
  echo ' Введите номер задачи'
  echo ' или 0 для завершения работы с программой'
  blanks 22
}
# Record lengths in characters, the same in CP866 bytes; a slip in the texts above shows here.
expected_lengths=(21 50 23 44 21 28 27 41 48 44 28 35 28 25 33 40 31 33 21 55 53 21 21 41 22)

work=$(mktemp -d)
trap 'remove_package; rm -rf "$work"' EXIT
expected_records | iconv -f UTF-8 -t CP866 > "$work/records"
lengths=$(LC_ALL=C awk '{ printf "%s%d", (NR > 1 ? " " : ""), length($0) }' "$work/records")
[[ $lengths == "${expected_lengths[*]}" ]] ||
  fail "golden record lengths $lengths differ from ${expected_lengths[*]}"
{
  sed 's/$/\r/' "$work/records"
  printf 'Stop - Program terminated.\r\n\r\n'
} > "$work/expected.out"

step "running one session with $program"
status=0
printf '0\n' | LC_ALL=C "$program" > "$work/actual.out" 2> "$work/actual.err" || status=$?
[[ $status -eq 0 ]] || fail "exit status $status, expected 0; stderr: $(cat -v "$work/actual.err")"
[[ ! -s $work/actual.err ]] || fail "standard error is not empty: $(cat -v "$work/actual.err")"
if ! cmp -s "$work/expected.out" "$work/actual.out"; then
  cmp "$work/expected.out" "$work/actual.out" >&2 || true
  diff <(od -An -c "$work/expected.out") <(od -An -c "$work/actual.out") | head -20 >&2 || true
  fail "standard output differs from the expected transcript"
fi

# man -w searches the manual path that /etc/manpath.config gives for /usr/bin.
page=$(env -u MANPATH man -w thermocheck) || fail "man -w thermocheck finds no page"
[[ $page == /usr/share/man/man1/thermocheck.1.gz ]] || fail "man -w thermocheck gives $page"

step "removing"
dpkg --purge thermocheck > /dev/null
installed=no
[[ ! -e $program ]] || fail "$program is still there after dpkg --purge"
step "OK: $(basename "$deb")"
