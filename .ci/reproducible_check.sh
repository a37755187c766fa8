#!/usr/bin/env bash
# Builds the RPM package and checks it (.ci/rpm_check.sh), then builds every package again from
# the same commit under other conditions and compares it, byte for byte, with the one this tree
# built: the release archive, the Debian package, the RPM, the Windows program and its ZIP, and
# the page's site folder, each build folder's SHA256SUMS too. The second build is made from
# `git archive` (so with no git history) in a deeper folder, in another time zone and locale,
# under umask 077, by another user when this one is root, and minutes later; only the packages
# are built, no tests or benchmarks. A difference is shown by diffoscope and fails the check.
# Run after .ci/run's default, release, deb, windows and web steps (the RPM's session is held
# to the default build's program), from the source tree:
#
#   .ci/reproducible_check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
check_name=reproducible_check
source .ci/check_helpers.sh

step "the RPM package, and its check"
cmake --workflow --preset rpm
bash .ci/rpm_check.sh build-rpm build/thermocheck

version=$(cpack_version build-release)
arch=$(uname -m)
artefacts=(build-release/"thermocheck-$version-linux-$arch.tar.gz" build-release/SHA256SUMS
           build-deb/"thermocheck_${version}_$(dpkg --print-architecture).deb" build-deb/SHA256SUMS
           build-rpm/"thermocheck-$version-1.$arch.rpm" build-rpm/SHA256SUMS
           build-windows/thermocheck.exe build-windows/"thermocheck-$version-win64.zip"
           build-windows/SHA256SUMS build-web/SHA256SUMS)
for folder in build-release build-deb build-rpm build-windows build-web; do
  (cd "$folder" && sha256sum --check --quiet SHA256SUMS) || fail "$folder/SHA256SUMS does not check"
done
while read -r _ name; do
  artefacts+=("build-web/$name")
done < build-web/SHA256SUMS
for artefact in "${artefacts[@]}"; do
  [[ -f $artefact ]] || fail "no $artefact: run .ci/run's package steps first"
done

# The time the first builds took from this checkout's history; the second has none and is
# given it, as a distribution's build would be.
epoch=$(cmake -DSOURCE_DIR=. -P cmake/source_date_epoch.cmake)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
other=$scratch/a/deeper/folder/thermocheck-$version
mkdir -p "$other"
# Tracked changes not yet committed are in the first builds, so in the second too.
tree=$(git stash create)
git archive "${tree:-HEAD}" | tar -x -C "$other"

# The second build as another user where this one is root: `nobody`, whose home is the
# scratch folder.
as_user=()
builder=$(id -un)
if [[ $(id -u) -eq 0 ]] && id nobody > /dev/null 2>&1; then
  builder=nobody
  chown -R nobody: "$scratch"
  as_user=(runuser -u nobody --)
fi
cat > "$scratch/build.sh" <<'BUILD'
set -e
umask 077
cmake --preset release -DTHERMOCHECK_BUILD_BENCHMARKS=OFF
cmake --build --preset release
cpack --preset release
for preset in deb rpm; do
  cmake --workflow --preset "$preset"
done
cmake --preset windows -DBUILD_TESTING=OFF
cmake --build --preset windows
cpack --preset windows
# The page's minifiers, at the versions its lock file names.
(cd web && npm ci --no-audit --no-fund)
cmake --preset web
cmake --build --preset web
BUILD
step "building again in $other as $builder: TZ=Asia/Vladivostok" \
  "LC_ALL=C umask 077 (here: $(id -un), TZ=${TZ:-unset} LC_ALL=${LC_ALL:-unset} umask $(umask))"
start=$SECONDS
if ! (cd "$other" && "${as_user[@]}" env HOME="$scratch" TZ=Asia/Vladivostok LC_ALL=C \
        SOURCE_DATE_EPOCH="$epoch" bash "$scratch/build.sh") > "$scratch/build.log" 2>&1; then
  tail -n 40 "$scratch/build.log" >&2
  fail "the second build failed"
fi
step "built again in $((SECONDS - start)) s"

different=()
for artefact in "${artefacts[@]}"; do
  if cmp -s "$artefact" "$other/$artefact"; then
    step "same: $artefact $(sha256sum < "$artefact" | cut -c1-64)"
  else
    different+=("$artefact")
  fi
done
if ((${#different[@]} > 0)); then
  for artefact in "${different[@]}"; do
    echo "reproducible_check: $artefact differs:" >&2
    diffoscope --text - --text-color never --max-text-report-size 60000 \
      "$artefact" "$other/$artefact" | head -n 150 >&2 || true
  done
  fail "${#different[@]} artefacts differ between the two builds: ${different[*]}"
fi
step "OK: ${#artefacts[@]} files the same, bit for bit"
