#!/usr/bin/env bash
# The layers include downwards only: each folder names the folders of ours it may include
# (itself always), and the program's own files include no test-only header. Prints every
# include that breaks this and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [text]=""
  [numbers]=""
  [device]="text"
  [console]="numbers device text"
  [checker]="console numbers text"
  [app]="checker console device"
)
# Tests, fuzzers, fakes, models and tables of hand-worked cases are test-only: they may also
# drive the code through the device's fakes, and tests may read the tests' own records (tests/:
# the answer book, the golden transcripts). Only test-only files include a test-only header.
test_only='_(test|fuzzer)\.cpp$|_(fake|model|cases)\.(h|cpp)$'
test_only_header='_(fake|model|cases)\.h"'

broken=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line include; do
    if [[ $include =~ $test_only_header && ! $file =~ $test_only ]]; then
      echo "$file:$line: the program's own code may not include a test-only header: $include"
      broken=1
    fi
    target=${include#*\"}
    target=${target%%/*}
    [[ $target == "$folder" || " ${allowed[$folder]} " == *" $target "* ]] && continue
    [[ $target == device && $file =~ $test_only ]] && continue
    [[ $target == tests && $file =~ _test\.cpp$ ]] && continue
    echo "$file:$line: $folder/ may not include $target/: $include"
    broken=1
  done < <(git grep -n -E '^#include "[a-z_]+/' -- "$folder/*.cpp" "$folder/*.h" || true)
done
# Platform conditionals belong to the platform devices.
if git grep -n -E '^#\s*(if|ifdef|ifndef|elif).*(_WIN32|__EMSCRIPTEN__|__linux__|__APPLE__)' \
    -- '*.cpp' '*.h' ':!device/' ':!tests/' ':!bench/' ':!cmake/'; then
  echo "platform conditionals outside device/"
  broken=1
fi
exit "$broken"
