# Helpers shared by the package checks, to be sourced once check_name names the check.

fail() {
  echo "$check_name: FAIL: $*" >&2
  exit 1
}
step() { echo "$check_name: $*"; }

# The one argument of a check run as `$0 BUILD_DIR`, as the absolute path `build`; anything
# else stops with the usage and status 2.
take_build_dir() {
  if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
  fi
  build=$(cd "$1" && pwd)
}

# Stops with status 2 unless run as root; REASON says what needs it.
require_root() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "$check_name: must run as root ($1)" >&2
    exit 2
  fi
}

# The package version that CPack was configured with in BUILD_DIR.
cpack_version() {
  local version
  version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$1/CPackConfig.cmake")
  [[ -n $version ]] || fail "no CPACK_PACKAGE_VERSION in $1/CPackConfig.cmake"
  echo "$version"
}
