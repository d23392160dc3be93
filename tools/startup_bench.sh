#!/usr/bin/env bash
# Start-up cost of the real program in a terminal: a table of N recipes
# (default 9,999) made by qbench, the program started in tmux, the logon wait
# ended by a key; prints the CPU time from launch to the main menu, the peak
# resident size, and the bytes sent to the terminal for each key typed into
# an input field of the entry screen. The program runs pinned to one CPU
# (default 2). The CPU figure is the main thread's, counted from the
# program's exec: a small launcher pins it and spawns it (vfork and exec),
# so that no launcher's work is counted in its process. For comparison, the
# starts are repeated the plain way, tmux running sh running taskset, which
# exec the program in a process that has already spent their CPU. Where
# perf is installed, a last start under `perf stat` gives the CPU of every
# thread, from the exec to the exit that SIGTERM at the main menu makes.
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

spawn='import os, sys
os.sched_setaffinity(0, {int(sys.argv[1])})
child = os.posix_spawnp(sys.argv[2], sys.argv[2:], os.environ)
sys.exit(os.waitstatus_to_exitcode(os.waitpid(child, 0)[1]))'

# The process running the program, below the pane's.
program_pid() {
  local p=$1 comm child
  for _ in $(seq 1 500); do
    comm=$(cat /proc/$p/comm 2>/dev/null || true)
    [ "$comm" = quillaby ] && { echo "$p"; return; }
    child=$(pgrep -P "$p" | head -1 || true)
    if [ -n "$child" ]; then
      p=$child
    else
      [ -n "$comm" ] || p=$1  # a process that has gone: look again from the top
      sleep 0.01
    fi
  done
  echo "no program process below $1" >&2
  exit 1
}

# start [COMMAND...]: the program, after COMMAND (perf stat ... --), spawned pinned.
start() {
  $T new-session -d -x 80 -y 25 -c "$dir" -e LANG=C.UTF-8 \
    python3 -c "$spawn" "$cpu" "$@" "$build/quillaby"
  $T set -s escape-time 0
  pid=$(program_pid "$($T display -p '#{pane_pid}')")
}

# The plain way: the pane's own process, through sh and taskset.
start_plain() {
  $T new-session -d -x 80 -y 25 -c "$dir" -e LANG=C.UTF-8 taskset -c "$cpu" "$build/quillaby"
  $T set -s escape-time 0
  pid=$(program_pid "$($T display -p '#{pane_pid}')")
}

# A first start writes CONFIG.MEM through the configuration menu.
start
$T send-keys -l x
waitfor "Confiquration Menu"
$T send-keys -l A; waitfor "Are You Sure"
$T send-keys -l Y; waitfor "Enter Your Choice"
$T send-keys -l A; sleep 0.3
$T kill-server 2>/dev/null || true

# CPU to the main menu, in ms, of the program started by `$1`.
menu_cpu() {
  "$1"
  waitfor "QUILLABY -- RECIPE FILE MANAGEMENT"
  $T send-keys -l x
  waitfor "Enter Your Choice"
  awk '{printf "%.1f", $1 / 1e6}' /proc/$pid/schedstat
  $T kill-server 2>/dev/null || true
}

# Nine starts each way; the best counts.
spawned=() plain=()
for _ in 1 2 3 4 5 6 7 8 9; do
  spawned+=("$(menu_cpu start)")
  plain+=("$(menu_cpu start_plain)")
done
best() { printf '%s\n' "$@" | sort -n | head -1; }
echo "records: $records"
echo "CPU from the program's exec to the main menu: $(best "${spawned[@]}") ms" \
  "(nine starts: ${spawned[*]})"
echo "the same, started by tmux through sh and taskset (their CPU before the exec counted):" \
  "$(best "${plain[@]}") ms (nine starts: ${plain[*]})"

start
waitfor "QUILLABY -- RECIPE FILE MANAGEMENT"
$T send-keys -l x
waitfor "Enter Your Choice"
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
  kill -TERM "$pid"
  for _ in $(seq 1 500); do
    grep -q task-clock "$dir/cpu.csv" 2>/dev/null && break
    sleep 0.01
  done
  echo "CPU of every thread, exec to exit at the main menu: $(awk -F, '/task-clock/ {printf "%.1f ms", $1}' "$dir/cpu.csv")"
fi
