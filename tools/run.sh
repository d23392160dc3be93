#!/usr/bin/env bash
# Builds Quillaby (Release, in build/) and starts it, after installing (as
# root) or naming the Debian packages it needs. The program picks its own
# directory: the current one when it holds recipe files, else the recipe box
# (~/.local/share/quillaby, QUILLABY_DATA_DIR, or --dir DIR), made on first
# use. Printing goes to printout.pdf in that directory unless QUILLABY_PRINTER
# says otherwise. Arguments are passed to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"
quillaby_ensure_packages build run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target quillaby >/dev/null
# A relative destination is opened in the program's directory.
export QUILLABY_PRINTER="${QUILLABY_PRINTER:-printout.pdf}"
exec "$root/build/quillaby" "$@"
