#!/usr/bin/env bash
# The program allocates nothing on the heap and throws nothing: its own objects and libraries
# (the C and C++ libraries' are not looked at) refer to no operator new or delete, no malloc,
# calloc, realloc or free, no guarded function-local static, and nothing that throws: the C++
# run-time's __cxa_throw and its kin, and the standard libraries' own throwing helpers
# (std::__throw_out_of_range_fmt, which a bounds-checked call such as string_view::substr brings
# along unless the optimiser proves the bounds). Prints every reference, with the function that
# makes it, and fails if there is one. .ci/heap_and_throw_check_test.sh plants each kind.
#
# One reference is allowed: the deleting destructor that the compiler writes into the table of
# every class with a virtual destructor calls operator delete, but only a delete expression runs
# it, and there is nothing to delete where nothing is made with new.
#
#   .ci/heap_and_throw_check.sh NM OBJDUMP FILE...   (FILE: an object file or a static library)
set -euo pipefail
if [[ $# -lt 3 ]]; then
  echo "usage: $0 NM OBJDUMP FILE..." >&2
  exit 2
fi
nm=$1
objdump=$2
shift 2

# Mangled names: operator new, new[], delete and delete[] in every form; the run-time's throw;
# the guard of a function-local static with a run-time initialiser (the run-time's guard throws
# on a recursive initialisation, so it brings the exception machinery along); libstdc++'s and
# libc++'s throwing helpers; the C library's heap.
forbidden='^(_Zn[wa]|_Zd[la]|__cxa_(allocate_exception|throw|rethrow)$'
forbidden+='|__cxa_guard_(acquire|release|abort)$'
forbidden+='|_ZSt[0-9]+__throw_|_ZNSt3__1[0-9]+__throw_'
forbidden+='|(malloc|calloc|realloc|free|aligned_alloc|posix_memalign)$)'

broken=0
for file in "$@"; do
  # Every forbidden symbol that code refers to, as "member function symbol verdict", the
  # deleting destructors' operator delete allowed.
  from_code=$("$objdump" -dr "$file" | awk -v forbidden="$forbidden" '
    # GNU objdump names an archive member alone, llvm-objdump as ARCHIVE(MEMBER).
    /file format/ {
      member = $1
      sub(/:$/, "", member)
      if (match(member, /\(.*\)$/)) member = substr(member, RSTART + 1, RLENGTH - 2)
    }
    /^[0-9a-f]+ <.*>:$/ { function_name = $2; gsub(/^<|>:$/, "", function_name) }
    /:[ \t]+(R_|IMAGE_REL_)[A-Z0-9_]+\t/ {
      symbol = $NF
      sub(/[-+]0x[0-9a-f]+$/, "", symbol)
      sub(/@.*$/, "", symbol)
      if (symbol !~ forbidden) next
      allowed = function_name ~ /D0Ev$/ && symbol ~ /^_ZdlPv/
      print member, function_name, symbol, allowed ? "allowed" : "broken"
    }' | sort -u)
  while read -r member function_name symbol verdict; do
    if [[ $verdict == broken ]]; then
      [[ $member == "$file" ]] && where=$file || where="$file($member)"
      echo "$where: $function_name refers to $symbol"
      broken=1
    fi
  done <<< "$from_code"
  # A reference that no code makes comes from data: a pointer to the function, say.
  while read -r symbol; do
    if ! awk -v symbol="$symbol" '$3 == symbol { found = 1 } END { exit !found }' <<< "$from_code"
    then
      echo "$file: data refers to $symbol"
      broken=1
    fi
  done < <("$nm" -u "$file" 2>/dev/null | awk '{ print $NF }' | grep -E "$forbidden" | sort -u)
done
if ((broken)); then
  echo "the program's own code refers to the heap or to throwing" >&2
fi
exit "$broken"
