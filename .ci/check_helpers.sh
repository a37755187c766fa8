# Helpers shared by the package checks, to be sourced once check_name names the check.

fail() {
  echo "$check_name: FAIL: $*" >&2
  exit 1
}
step() { echo "$check_name: $*"; }

# The two arguments of a check run as `$0 BUILD_DIR TESTED_PROGRAM`, as the absolute paths
# `build` and `tested` (the program that was built and tested, whose bytes a package's program
# must give); anything else stops with the usage and status 2.
take_build_dir_and_tested_program() {
  if [[ $# -ne 2 ]]; then
    echo "usage: $0 BUILD_DIR TESTED_PROGRAM" >&2
    exit 2
  fi
  build=$(cd "$1" && pwd)
  tested=$(realpath "$2")
  [[ -x $tested ]] || fail "the tested program $2 is not there: build it with the default preset"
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

# Reads "MODE OWNER/GROUP PATH" lines of a package's listing: every member is owned by root,
# and is a folder of mode drwxr-xr-x, a program in a bin/ folder of mode -rwxr-xr-x, or a file
# of mode -rw-r--r--, whatever the umask of the build.
check_member_modes() {
  local mode owner path
  while read -r mode owner path; do
    [[ $owner == root/root ]] || fail "$path is owned by $owner, not root/root"
    case $mode in
      drwxr-xr-x | -rw-r--r--) ;;
      -rwxr-xr-x) [[ $path == */bin/* ]] || fail "$path is executable" ;;
      *) fail "$path has mode $mode" ;;
    esac
  done
}
