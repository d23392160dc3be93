#!/usr/bin/env bash
# Benchmark of the JSON-LD and web-page reading (not a test): for each shape
# and size, a file of that many megabytes is imported with --dry-run into an
# empty recipe box, under /usr/bin/time. The shapes are the ones that made an
# earlier reader rescan to the end: a text of '&' without ';', a text of
# '<a' without '>', and a page of many small ld+json scripts on many lines.
# Linear reading shows as the same seconds per megabyte at every size.
# Usage: tools/scan_bench.sh [build-dir] [megabytes...]   (default 4 16 64)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(4 16 64)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/data/RECIPE.DBF" "$root/data/TEMPDIR.DBF" "$work/"
cd "$work"
for shape in ampersands tags scripts; do
  for mb in "${sizes[@]}"; do
    python3 - "$shape" "$mb" in.html <<'PY'
import sys
shape, mb, path = sys.argv[1], float(sys.argv[2]), sys.argv[3]
size = int(mb * 1000 * 1000)
recipe = b'{"@type": "Recipe", "name": "Shape", "recipeIngredient": ["1 egg"], '
with open(path, "wb") as out:
    if shape == "scripts":
        out.write(b"<html><head>\n")
        script = b'<script type="application/ld+json">{"@type": "Thing"}</script>\n'
        out.write(script * ((size - 200) // len(script)))
        out.write(b'<script type="application/ld+json">' + recipe +
                  b'"recipeInstructions": "Cook."}</script></head></html>\n')
    else:
        unit = b"&" if shape == "ampersands" else b"<a"
        filler = size - len(recipe) - 40
        out.write(recipe + b'"recipeInstructions": "' + unit * (filler // len(unit)) + b'"}\n')
PY
    /usr/bin/time -f "%e %M" -o time.txt "$build/quillaby" import --dry-run in.html >/dev/null
    read -r seconds peak <time.txt
    printf '%-10s %6s MB  %7.2f s  %8.3f s/MB  peak %7d KB\n' "$shape" "$mb" "$seconds" \
      "$(python3 -c "print($seconds / $mb)")" "$peak"
  done
done
