#!/usr/bin/env bash
# Benchmark of the import and export commands (not a test): builds a
# MealMaster file of 9,000 recipes from the sample recipe box, with PADDING
# megabytes of text between recipes (default 0), imports it into an empty
# table and exports it again, each under /usr/bin/time -v.
# Usage: tools/exchange_bench.sh [build-dir] [padding-megabytes]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
padding="${2:-0}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/data/RECIPE.DBF" "$root/data/TEMPDIR.DBF" "$work/"
python3 - "$root/data/sample-recipes.mmf" "$work/big.mmf" "$padding" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
end = b"MMMMM\r\n\r\n"
recipes = [r + end for r in data.split(end) if r.strip()]
chatter = b"x" * 70 + b"\r\n"
between = chatter * (int(sys.argv[3]) * 1024 * 1024 // len(chatter) // 9000)
with open(sys.argv[2], "wb") as out:
    for i in range(9000):
        out.write(between + recipes[i % len(recipes)])
PY
cd "$work"
echo "input: $(stat -c %s big.mmf) bytes"
for command in "import --duplicates keep big.mmf" "export --output out.mmf" \
  "export --format jsonld --output out.json"; do
  /usr/bin/time -v "$build/quillaby" $command 2> time.txt >/dev/null
  echo "$command: $(grep -E 'Elapsed' time.txt | sed 's/.*: //') (m:ss)," \
    "peak $(grep 'Maximum resident' time.txt | sed 's/.*: //') KB"
done
