#!/usr/bin/env bash
# Start-up cost of the real program in a terminal: a table of N recipes
# (default 9,999) made by qbench, the program started in tmux, the logon wait
# ended by a key; prints the CPU time from launch to the main menu, the peak
# resident size, and the bytes sent to the terminal for each key typed into
# an input field of the entry screen. The program runs pinned to one CPU
# (default 2). The CPU figure above is the main thread's; where perf is
# installed, a last start under `perf stat` gives the CPU of every thread,
# from launch to the exit that SIGTERM at the main menu makes.
# Usage: tools/startup_bench.sh BUILD_DIR [N] [CPU]
set -euo pipefail
build=$(cd "$1" && pwd)
records=${2:-9999}
cpu=${3:-2}
root="$(cd "$(dirname "$0")/.." && pwd)"
dir=$(mktemp -d /dev/shm/quillaby-startup.XXXXXX)
pipe=$dir/terminal.bytes
T="tmux -L quillaby-startup-$$"
trap '$T kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

"$build/qbench" generate "$dir/RECIPE.DBF" "$records" >/dev/null
cp "$root/data/TEMPDIR.DBF" "$root/data/RECIPE.FRM" "$dir/"

waitfor() {
  for _ in $(seq 1 1000); do
    $T capture-pane -p | grep -qF "$1" && return 0
    sleep 0.01
  done
  echo "timed out waiting for: $1" >&2
  exit 1
}

start() {
  $T new-session -d -x 80 -y 25 -c "$dir" -e LANG=C.UTF-8 taskset -c "$cpu" "$@" "$build/quillaby"
  $T set -s escape-time 0
  pid=$($T display -p '#{pane_pid}')
}

# A first start writes CONFIG.MEM through the configuration menu.
start
$T send-keys -l x
waitfor "Confiquration Menu"
$T send-keys -l A; waitfor "Are You Sure"
$T send-keys -l Y; waitfor "Enter Your Choice"
$T send-keys -l A; sleep 0.3
$T kill-server 2>/dev/null || true

start
waitfor "QUILLABY -- RECIPE FILE MANAGEMENT"
$T send-keys -l x
waitfor "Enter Your Choice"
read -r utime stime <<<"$(awk '{print $14, $15}' /proc/$pid/stat)"
echo "records: $records"
echo "CPU from launch to the main menu: $(awk '{printf "%.1f ms", $1 / 1e6}' /proc/$pid/schedstat)" \
  "(user+sys ticks: $((utime + stime)))"
grep -E 'VmHWM' /proc/$pid/status

$T send-keys -l 1; waitfor "Enter Recipe no."
$T send-keys Enter; waitfor "RECIPE ENTRY SCREEN"
$T send-keys Enter; $T send-keys -l MISC; sleep 0.3
: >"$pipe"
$T pipe-pane -o "cat >> $pipe"
sleep 0.3
for k in S o u p; do
  before=$(stat -c %s "$pipe")
  $T send-keys -l $k
  sleep 0.3
  echo "key $k: $(($(stat -c %s "$pipe") - before)) bytes to the terminal"
done
$T pipe-pane
grep -E 'VmHWM' /proc/$pid/status
$T send-keys Escape; sleep 0.2; $T send-keys Escape; sleep 0.2; $T send-keys -l a; sleep 0.3
$T kill-server 2>/dev/null || true

if command -v perf >/dev/null; then
  start perf stat -x, -e task-clock -o "$dir/cpu.csv" --
  waitfor "QUILLABY -- RECIPE FILE MANAGEMENT"
  $T send-keys -l x
  waitfor "Enter Your Choice"
  program=$(pgrep -P "$pid")
  kill -TERM "$program"
  for _ in $(seq 1 500); do
    grep -q task-clock "$dir/cpu.csv" 2>/dev/null && break
    sleep 0.01
  done
  echo "CPU of every thread, launch to exit at the main menu: $(awk -F, '/task-clock/ {printf "%.1f ms", $1}' "$dir/cpu.csv")"
fi
