# Sourced by tools/run.sh, tools/test.sh and .ci/run: installs what the
# project needs from tools/packages.txt, or names what is missing.
#
#   quillaby_ensure_packages PURPOSE...
#
# Checks every package listed for one of the purposes. As root it runs
# apt-get update and apt-get install -y for the missing ones; otherwise it
# names them in one line on standard error. Either way it returns 0 so that
# the caller goes on: a build or test that still lacks a package then fails
# with its own message.

quillaby_missing_packages() {
  local list
  list="$(dirname "${BASH_SOURCE[0]}")/packages.txt"
  local package purpose wanted
  while read -r package purpose _; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    for wanted in "$@"; do
      if [[ "$purpose" == "$wanted" ]]; then
        if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
          echo "$package"
        fi
        break
      fi
    done
  done <"$list"
}

quillaby_ensure_packages() {
  local missing
  missing=$(quillaby_missing_packages "$@" | tr '\n' ' ')
  missing=${missing% }
  [[ -z "$missing" ]] && return 0
  if [[ "$(id -u)" != 0 ]]; then
    echo "quillaby: missing Debian packages: $missing (install them with: sudo apt-get install $missing)" >&2
    return 0
  fi
  echo "quillaby: installing the missing Debian packages: $missing" >&2
  # shellcheck disable=SC2086  # one word per package
  if ! { DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing; } >&2; then
    echo "quillaby: apt-get could not install: $missing" >&2
  fi
  return 0
}
