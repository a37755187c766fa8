#!/usr/bin/env bash
# Checks the Windows ZIP that `cmake --workflow --preset windows` left in WINDOWS_BUILD_DIR: what
# it holds, that its program is the one built and tested, the DLLs it needs, the texts' byte
# order mark and line ends, the Russian guide and the README's opening; then unpacks it and runs
# scripted sessions of the unpacked program under wine, which must give the bytes, reports and
# statuses of the host build's program.
#
#   .ci/windows_package_check.sh build-windows build/thermocheck
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 WINDOWS_BUILD_DIR HOST_PROGRAM" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
host_program=$(realpath "$2")

check_name=windows_package_check
source "$(dirname "$0")/check_helpers.sh"

wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
[[ -x $wine ]] || fail "no wine"
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$build/wine}

version=$(cpack_version "$build")
name=thermocheck-$version-win64
zip=$build/$name.zip

[[ -f $zip ]] || fail "no $zip: make it with 'cmake --workflow --preset windows'"
step "unpacking $name.zip"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cmake -E tar xf "$zip")
folder=$scratch/$name
[[ -d $folder ]] || fail "the ZIP does not unpack into $name/"

expected=(LICENSE.txt README.ru.txt README.txt thermocheck.exe thermocheck.txt)
[[ $(cd "$folder" && find . -type f | sed 's|^\./||' | sort) == \
   $(printf '%s\n' "${expected[@]}" | sort) ]] ||
  fail "the ZIP holds $(cd "$folder" && find . -type f | tr '\n' ' '), not ${expected[*]}"

cmp -s "$folder/thermocheck.exe" "$build/thermocheck.exe" ||
  fail "the ZIP's thermocheck.exe is not the program that was built and tested"
dlls=$(x86_64-w64-mingw32-objdump -p "$folder/thermocheck.exe" | sed -n 's/^\s*DLL Name: //p' |
  sort | tr '\n' ' ')
[[ $dlls == "KERNEL32.dll msvcrt.dll " ]] || fail "thermocheck.exe imports $dlls"

# Notepad shows a text right on every Windows version when it is UTF-8 with a byte order mark.
for text in "$folder"/*.txt; do
  [[ $(head -c 3 "$text" | od -An -tx1 | tr -d ' ') == efbbbf ]] ||
    fail "$(basename "$text") does not begin with the UTF-8 byte order mark"
  [[ $(grep -c $'\r$' "$text") == $(wc -l < "$text") ]] ||
    fail "$(basename "$text") has line ends other than CR LF"
  ! grep -q $'[\e\b]' "$text" || fail "$(basename "$text") holds terminal control bytes"
done
grep -q '^SYNOPSIS' "$folder/thermocheck.txt" || fail "thermocheck.txt is not the manual page"
# The guide's marks of its examples, comments for its tests, are left out for Notepad.
tail -c +4 "$folder/README.ru.txt" | tr -d '\r' |
  cmp -s - <(grep -v '^<!-- example:.*-->$' "$(dirname "$0")/../README.ru.md") ||
  fail "README.ru.txt is not the source's README.ru.md"
[[ $(sed -n 3p "$folder/README.txt") == "Starting the program: "* ]] ||
  fail "README.txt does not open with how to start the program"

# Sessions by the unpacked program, started from its folder as a user starts it, against the
# host program: a right answer, a number out of range and the stop; the same in UTF-8; an
# overflowing deviation (M6104); and the end of the input inside a problem (F6501).
sessions=($'15\n3.37\n400\n0\n' $'15\n3.37\n400\n0\n' $'179\n1e38\n' $'15\n')
arguments=("" "--utf-8" "" "")
for i in "${!sessions[@]}"; do
  input=${sessions[$i]}
  args=()
  [[ -n ${arguments[$i]} ]] && args=("${arguments[$i]}")
  step "session $((i + 1)) ${args[*]}"
  set +e
  (cd "$folder" && "$wine" thermocheck.exe "${args[@]}" <<< "$input" > "$scratch/windows.out" \
    2> "$scratch/windows.err")
  windows_status=$?
  "$host_program" "${args[@]}" <<< "$input" > "$scratch/host.out" 2> "$scratch/host.err"
  host_status=$?
  set -e
  cmp -s "$scratch/windows.out" "$scratch/host.out" || fail "session $((i + 1)): stdout differs"
  cmp -s "$scratch/windows.err" "$scratch/host.err" || fail "session $((i + 1)): stderr differs"
  [[ $windows_status == "$host_status" ]] ||
    fail "session $((i + 1)): status $windows_status, the host program's $host_status"
done
step "ok: $name.zip ($(stat -c %s "$zip") bytes)"
