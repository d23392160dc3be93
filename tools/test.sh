#!/usr/bin/env bash
# Builds Quillaby and runs every test (unit, scenario, terminal end-to-end, interop),
# after installing (as root) or naming the Debian packages that are missing.
# Usage: tools/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
quillaby_ensure_packages build run test
build="${1:-build}"
shift || true
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
