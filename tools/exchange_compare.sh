#!/usr/bin/env bash
# Checks that two builds export and import byte for byte alike (not a
# test: for a change meant to make them faster, run with the build before
# it and the build after). On a box of N recipes (default 9,000) made by
# qbench: every export format, and MealMaster in UTF-8, compared with cmp;
# then each export, and the supplied sample file, imported by both into
# empty boxes, the messages, tables and index files compared.
# Usage: tools/exchange_compare.sh OLD_BUILD NEW_BUILD [N]
set -euo pipefail
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
recipes=${3:-9000}
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d /dev/shm/quillaby-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir "$work/box"
"$new/qbench" generate "$work/box/RECIPE.DBF" "$recipes" >/dev/null
cp "$root/data/TEMPDIR.DBF" "$root/data/RECIPE.FRM" "$work/box/"
differ=0
same() {  # label, file of the old build, file of the new one
  if cmp -s "$2" "$3"; then
    echo "same: $1 ($(stat -c %s "$3") bytes)"
  else
    echo "DIFFERENT: $1"
    differ=1
  fi
}

for format in mealmaster csv jsonld mealmaster-utf8; do
  args=(--format "${format%-utf8}")
  [[ $format == *-utf8 ]] && args+=(--encoding utf-8)
  for side in old new; do
    "${!side}/quillaby" --dir "$work/box" export "${args[@]}" --output "$work/$side.$format"
  done
  same "export $format" "$work/old.$format" "$work/new.$format"
done

for input in "$work/new.mealmaster" "$work/new.csv" "$work/new.jsonld" \
  "$root/data/sample-recipes.mmf"; do
  for side in old new; do
    box="$work/import-$side"
    rm -rf "$box" && mkdir "$box"
    cp "$root/data/RECIPE.DBF" "$root/data/TEMPDIR.DBF" "$root/data/RECIPE.FRM" "$box/"
    (cd "$box" && "${!side}/quillaby" import "$input" >messages.txt 2>&1) || true
  done
  for file in messages.txt RECIPE.DBF REC-NO.NTX REC-SORT.NTX; do
    same "import $(basename "$input"): $file" "$work/import-old/$file" "$work/import-new/$file"
  done
done
exit $differ
