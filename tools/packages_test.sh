#!/usr/bin/env bash
# Tests tools/packages.sh with a package hidden: fake dpkg-query, id and
# apt-get on PATH say what is installed, who runs it, and record what
# would be installed. The machine's packages are never touched.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
failures=0

cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/sh
# The last argument is the package; those in $HIDDEN are not installed.
for package; do :; done
case " $HIDDEN " in *" $package "*) exit 1 ;; esac
printf installed
FAKE
cat >"$fake/id" <<'FAKE'
#!/bin/sh
echo "$FAKE_UID"
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/bin/sh
echo "apt-get $*" >>"$APT_LOG"
FAKE
chmod +x "$fake"/*

# check NAME HIDDEN UID PURPOSES EXPECTED_STDERR EXPECTED_APT_LOG
check() {
  local name=$1 hidden=$2 uid=$3 purposes=$4 want_err=$5 want_apt=$6
  : >"$fake/apt.log"
  local err status
  err=$(PATH="$fake:$PATH" HIDDEN="$hidden" FAKE_UID="$uid" APT_LOG="$fake/apt.log" \
        bash -c 'source "$1"; shift; quillaby_ensure_packages "$@"' _ "$here/packages.sh" \
        $purposes 2>&1 >/dev/null)
  status=$?
  local apt
  apt=$(cat "$fake/apt.log")
  if [[ $status -ne 0 || "$err" != "$want_err" || "$apt" != "$want_apt" ]]; then
    echo "FAIL $name"
    echo "  status $status"
    echo "  stderr:   [$err]"
    echo "  expected: [$want_err]"
    echo "  apt-get:  [$apt]"
    echo "  expected: [$want_apt]"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "all installed: silent" "" 1000 "build run test" "" ""
check "missing, not root: one line naming it" "python3-dbfread" 1000 "build run test" \
  "quillaby: missing Debian packages: python3-dbfread (install them with: sudo apt-get install python3-dbfread)" ""
check "missing, root: apt-get update, then install -y" "python3-dbfread tmux" 0 "build test" \
  "quillaby: installing the missing Debian packages: tmux python3-dbfread" \
  "apt-get update -qq
apt-get install -y -qq tmux python3-dbfread"
check "only the purposes asked for" "python3-dbfread clang" 1000 "build run" "" ""
check "ci packages for CI" "clang sqlite3" 1000 "ci" \
  "quillaby: missing Debian packages: clang sqlite3 (install them with: sudo apt-get install clang sqlite3)" ""

# Every line of the list names one of the five purposes.
while read -r package purpose _; do
  [[ -z "$package" || "$package" == \#* ]] && continue
  case "$purpose" in build|run|test|ci|bench) ;; *) echo "FAIL $package: unknown purpose '$purpose'"; failures=$((failures + 1)) ;; esac
done <"$here/packages.txt"

exit $((failures > 0))
