#!/usr/bin/env python3
"""Benchmark of the reading commands (not a test).

Generates a recipe box of N recipes (qbench generate), then, in paired runs
(the command and its yardstick one after the other, ROUNDS times):
  search leek        against  grep -c -i leek RECIPE.DBF
  search onion       against  grep -c -i onion RECIPE.DBF   (many matches)
  list               against  cat RECIPE.DBF
and the CPU of shopping-list over 50 recipes. Prints the median wall time of
each, the median of the paired ratios with its target, and peak memory,
then every command it timed, as it can be run again in the box.

Usage: tools/find_bench.py BUILD-DIR [N] [ROUNDS]
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, cwd):
    """Wall seconds, CPU seconds and peak resident KB of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, err = proc.communicate()
    status = proc.returncode
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if status not in (0, 1):
        sys.exit(f"{' '.join(argv)}: exit {status}: {err.decode()}")
    return wall, cpu


def peak_kb(argv, cwd):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    return int(out.stderr.decode().strip().splitlines()[-1])


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 9999
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    quillaby = os.path.join(build, "quillaby")
    with tempfile.TemporaryDirectory() as box:
        subprocess.run([os.path.join(build, "qbench"), "generate", "RECIPE.DBF", str(n)],
                       cwd=box, check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(os.path.join(box, "RECIPE.DBF"))
        print(f"box: {n} recipes, RECIPE.DBF {size / 1e6:.1f} MB, {rounds} paired rounds")
        pairs = [
            ("search leek", [quillaby, "search", "leek"], ["grep", "-c", "-i", "leek", "RECIPE.DBF"], 2),
            ("search onion", [quillaby, "search", "onion"], ["grep", "-c", "-i", "onion", "RECIPE.DBF"], None),
            ("list", [quillaby, "list"], ["cat", "RECIPE.DBF"], 2),
        ]
        timed = []
        for name, command, yardstick, target in pairs:
            timed += [command, yardstick]
            ours, theirs, ratios = [], [], []
            for _ in range(rounds):
                a, _ = run(command, box)
                b, _ = run(yardstick, box)
                ours.append(a)
                theirs.append(b)
                ratios.append(a / b)
            ratio = statistics.median(ratios)
            verdict = "" if target is None else f" (target <= {target}x: {'met' if ratio <= target else 'NOT met'})"
            print(f"{name}: {statistics.median(ours) * 1000:.1f} ms against "
                  f"{' '.join(yardstick[:-1] if yardstick[0] != 'cat' else yardstick[:1])} "
                  f"{statistics.median(theirs) * 1000:.1f} ms, ratio {ratio:.2f}{verdict}; "
                  f"peak {peak_kb(command, box)} KB")
        command = [quillaby, "shopping-list", "--numbers", "1-50"]
        timed.append(command)
        cpus = [run(command, box)[1] for _ in range(rounds)]
        print(f"shopping-list --numbers 1-50: CPU {statistics.median(cpus) * 1000:.1f} ms "
              f"(target < 50 ms: {'met' if statistics.median(cpus) < 0.05 else 'NOT met'}); "
              f"peak {peak_kb(command, box)} KB")
        print("commands timed (in the box):")
        for command in timed:
            print("  " + " ".join(command))


if __name__ == "__main__":
    main()
