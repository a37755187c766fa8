#!/usr/bin/env bash
# Checks the Debian package that `cmake --workflow --preset deb` left in BUILD_DIR: lintian
# finds no error or warning, its members are owned by root with modes 0755 and 0644, the
# package holds the Russian guide and manual page, it installs with dpkg, one scripted session
# with the installed program gives the bytes of the program that was built and tested
# (TESTED_PROGRAM), man finds the English page and, for a Russian reader, the Russian one, and
# the package is removed again. Runs as root on Debian 12.
#
#   .ci/package_check.sh build-deb build/thermocheck
set -euo pipefail
source "$(dirname "$0")/zero_session.sh"

check_name=package_check
source "$(dirname "$0")/check_helpers.sh"
take_build_dir_and_tested_program "$@"
require_root "dpkg -i"

# man -w needs man-db, which minimal images leave out, as they do lintian.
for tool in man:man-db lintian:lintian; do
  if ! command -v "${tool%%:*}" > /dev/null; then
    step "installing ${tool#*:}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${tool#*:}" > /dev/null
  fi
done

version=$(cpack_version "$build")
deb=$build/thermocheck_${version}_$(dpkg --print-architecture).deb

[[ -f $deb ]] || fail "no $deb: make it with 'cmake --workflow --preset deb'"

# Every tag is shown, informational and pedantic ones too; an error or a warning fails.
step "lintian $(basename "$deb")"
lintian_status=0
lintian_output=$(lintian --allow-root --display-info --pedantic --fail-on error,warning "$deb") ||
  lintian_status=$?
[[ -z $lintian_output ]] || printf '%s\n' "$lintian_output"
if [[ $lintian_status -ne 0 ]] || grep -q '^[EW]: ' <<< "$lintian_output"; then
  fail "lintian reports errors or warnings (exit status $lintian_status)"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == thermocheck ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
for name in Maintainer Section Description; do
  [[ -n $(field "$name") ]] || fail "the control file has no $name"
done

docs=./usr/share/doc/thermocheck
contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
ru_page=/usr/share/man/ru/man1/thermocheck.1.gz
for path in ./usr/bin/thermocheck ./usr/share/man/man1/thermocheck.1.gz .$ru_page \
  $docs/copyright $docs/changelog.gz $docs/README.md.gz $docs/README.ru.md.gz; do
  grep -qxF "$path" <<< "$contents" || fail "$path is not in the package"
done
# The Russian guide is the source's, and the README opens with how to start the program.
package_text() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "$1" | gzip -dc; }
package_text $docs/README.ru.md.gz | cmp -s - "$(dirname "$0")/../README.ru.md" ||
  fail "README.ru.md.gz is not the source's README.ru.md"
[[ $(package_text $docs/README.md.gz | sed -n 3p) == "Starting the program: "* ]] ||
  fail "README.md.gz does not open with how to start the program"
check_member_modes < <(dpkg-deb --contents "$deb" | awk '{ print $1, $2, $6 }')
# The changelog's newest entry is this version: lintian does not compare the two.
newest=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO $docs/changelog.gz | gzip -dc | head -n 1)
[[ $newest == "thermocheck ($version) unstable; urgency=medium" ]] ||
  fail "the changelog begins '$newest', not with version $version"

# Minimal images tell dpkg not to unpack manual pages (path-exclude in /etc/dpkg/dpkg.cfg.d/);
# a path-include given after them on the command line brings this one page back.
dpkg_options=()
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  step "dpkg excludes /usr/share/man here; including the thermocheck page"
  dpkg_options+=(--path-include=/usr/share/man/man1/thermocheck.1.gz "--path-include=$ru_page")
fi

# dpkg itself does not wait for another package manager to finish: wait up to five minutes.
dpkg_when_free() {
  local attempt
  for ((attempt = 0; attempt < 60; attempt++)); do
    if dpkg "$@" > /dev/null 2> "$build/dpkg.err"; then
      return 0
    fi
    grep -q 'lock' "$build/dpkg.err" || break
    sleep 5
  done
  cat "$build/dpkg.err" >&2
  return 1
}

installed=no
remove_package() {
  if [[ $installed == yes ]]; then
    dpkg_when_free --purge thermocheck || echo "package_check: dpkg --purge failed" >&2
  fi
}
trap remove_package EXIT

step "installing"
dpkg_when_free "${dpkg_options[@]}" --install "$deb" || fail "dpkg --install"
installed=yes
program=/usr/bin/thermocheck
[[ -x $program ]] || fail "$program is missing after dpkg --install"
dpkg --listfiles thermocheck | grep -qxF /usr/share/man/man1/thermocheck.1.gz ||
  fail "dpkg does not list the manual page"

# The program is dynamic, and the package depends on the libraries it loads.
ldd "$program" > /dev/null 2>&1 || fail "$program is not a dynamic program"
depends=$(field Depends)
[[ $depends == *libc6* ]] || fail "the package's Depends '$depends' does not name libc6"

work=$(mktemp -d)
trap 'remove_package; rm -rf "$work"' EXIT
step "running one session with $program"
check_zero_session "$work" "$tested" env LC_ALL=C "$program" ||
  fail "the installed program's session"

# man -w searches the manual path that /etc/manpath.config gives for /usr/bin.
page=$(env -u MANPATH man -w thermocheck) || fail "man -w thermocheck finds no page"
[[ $page == /usr/share/man/man1/thermocheck.1.gz ]] || fail "man -w thermocheck gives $page"
# The Russian page, as man finds it for a Russian reader, renders without a warning.
page=$(env -u MANPATH man -L ru -w thermocheck) || fail "man -L ru -w thermocheck finds no page"
[[ $page == "$ru_page" ]] || fail "man -L ru -w thermocheck gives $page"
rendered=$(env -u MANPATH LC_ALL=C.UTF-8 man -L ru --warnings thermocheck 2> "$work/man.err")
[[ ! -s $work/man.err ]] || fail "man -L ru thermocheck warns: $(cat "$work/man.err")"
grep -q '^ДИАГНОСТИКА$' <<< "$rendered" || fail "man -L ru thermocheck shows no ДИАГНОСТИКА"

step "removing"
dpkg_when_free --purge thermocheck || fail "dpkg --purge"
installed=no
[[ ! -e $program ]] || fail "$program is still there after dpkg --purge"
step "OK: $(basename "$deb")"
