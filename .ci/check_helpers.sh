# Helpers shared by the package checks, to be sourced once check_name names the check.

fail() {
  echo "$check_name: FAIL: $*" >&2
  exit 1
}
step() { echo "$check_name: $*"; }

# The package version that CPack was configured with in BUILD_DIR.
cpack_version() {
  local version
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake")
  [[ -n $version ]] || fail "no CPACK_PACKAGE_VERSION in $1/CPackConfig.cmake"
  echo "$version"
}
