#!/usr/bin/env bash
# Builds Quillaby (Release, in build/) and starts it, after installing (as
# root) or naming the Debian packages it needs. The program picks its own
# directory: the current one when it holds recipe files, else the recipe box
# (~/.local/share/quillaby, QUILLABY_DATA_DIR, or --dir DIR), made on first
# use. Printing goes to printout.pdf in that directory unless QUILLABY_PRINTER
# says otherwise. With --sample it starts on a fresh copy of the sample
# recipe box instead. Other arguments are passed to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"
quillaby_ensure_packages build run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target quillaby >/dev/null
# A relative destination is opened in the program's directory.
export QUILLABY_PRINTER="${QUILLABY_PRINTER:-printout.pdf}"

# --sample: start on a fresh copy of the sample recipe box the build makes.
if [[ "${1:-}" == "--sample" ]]; then
  shift
  cmake --build "$root/build" --target sample_recipes >/dev/null
  sample="$(mktemp -d "${TMPDIR:-/tmp}/quillaby-sample.XXXXXX")"
  cp "$root/build/sample/"* "$sample/"
  echo "quillaby: the sample recipe box, copied to $sample" >&2
  cd "$sample"
  exec "$root/build/quillaby" "$@"
fi
exec "$root/build/quillaby" "$@"
