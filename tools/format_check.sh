#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says.
# Usage: tools/format_check.sh   (prints the files that are not; exit 1 then)
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files '*.cc' '*.h')
if ((${#unformatted[@]})); then
  printf 'not formatted (run clang-format -i on them):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
