#!/usr/bin/env bash
# Benchmark of the print command (not a test): cookbooks of 1,000 and 9,999
# generated recipes (every ingredient and instruction line filled) under
# /usr/bin/time, and a single card from the command to the finished PDF,
# the best of nine runs.
# Usage: tools/print_bench.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for count in 1000 9999; do
  mkdir "$work/$count"
  "$build/qbench" generate "$work/$count/RECIPE.DBF" "$count"
  cp "$root/data/TEMPDIR.DBF" "$work/$count/"
  cd "$work/$count"
  /usr/bin/time -f '%U %S %M' "$build/quillaby" --dir . print --layout cookbook \
    --paper letter --output book.pdf 2> time.txt >/dev/null
  read -r user sys peak < time.txt
  echo "cookbook of $count recipes: $(pdfinfo book.pdf | awk '/^Pages/ {print $2}') pages," \
    "$(stat -c %s book.pdf) bytes, CPU ${user}s user + ${sys}s system, peak ${peak} KB"
done
cd "$work/1000"
best=""
for _ in 1 2 3 4 5 6 7 8 9; do
  rm -f card.pdf
  start=$(date +%s%N)
  "$build/quillaby" --dir . print 500 --paper card --output card.pdf >/dev/null
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
done
echo "one card, command to PDF: best of 9 ${best} ms"
