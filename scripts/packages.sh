# Sourced by the scripts that need Debian packages: installs what is missing
# as root, otherwise prints the one sudo line to run and stops.

# Prints the packages of the list that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# install_packages WHAT PACKAGE...: WHAT names who needs them ("Quendrel", "The web build").
install_packages() {
  local what="$1"
  shift
  [ $# -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: $*"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
  else
    echo "$what needs these Debian packages. Run this once, then try again:"
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends $*"
    exit 1
  fi
}
