#!/usr/bin/env bash
# Builds Quillaby (Release) and starts it in its data directory,
# ${XDG_DATA_HOME:-$HOME/.local/share}/quillaby (QUILLABY_DATA_DIR overrides it);
# with --sample, on a fresh copy of the sample recipe box instead.
# The program never creates its tables, so on first use this script copies the
# supplied data/ files there; the directory and everything in it is kept
# between runs. The first start then asks for the configuration and writes
# CONFIG.MEM in that directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target quillaby >/dev/null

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

data="${QUILLABY_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quillaby}"
mkdir -p "$data"
for file in RECIPE.DBF TEMPDIR.DBF RECIPE.FRM; do
  # The program finds its files whatever their letter case; so does this check.
  if [[ -z "$(find "$data" -maxdepth 1 -iname "$file" -print -quit)" ]]; then
    cp "$root/data/$file" "$data/$file"
  fi
done
cd "$data"
exec "$root/build/quillaby" "$@"
