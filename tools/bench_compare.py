#!/usr/bin/python3
"""Runs qbench's workloads beside cat and sqlite3 and prints every ratio.

Usage: bench_compare.py QBENCH DIRECTORY [RECORDS] [--cpu N] [--cpus2 N,M]
                        [--runs R] [--no-startup]

DIRECTORY should be on tmpfs (/dev/shm) so that the figures are the
programs' work, not the disk's. Every command runs as a whole process
pinned with taskset to one CPU (--cpu, default 2); the index build also
runs on two (--cpus2, default N and N+1), beside SQLite on the same two.
The two sides of each ratio run in turns, R times each (default 11): the
best wall time of each side counts, and the ratio of the two bests is
printed with the median of the R paired ratios. The peak resident size
(which counts the pages of a mapped table file) comes from /usr/bin/time
-v. Tables and databases are copied fresh before each run that changes
them, and index builds start without index files, as CREATE INDEX does
(one row also times the build over index files already current, the
start-up's case); copying is not timed. Last, tools/startup_bench.sh measures start-up
with 9,999 recipes, using the quillaby program beside QBENCH.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command, cpus):
    """Wall time in seconds and peak RSS in KB of one run of `command`."""
    full = ["/usr/bin/time", "-v", "taskset", "-c", cpus] + command
    start = time.perf_counter()
    done = subprocess.run(full, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(full), done.stderr))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1))
    return elapsed, rss


class Side:
    def __init__(self, name, command, cpus, prepare=None):
        self.name, self.command, self.cpus, self.prepare = name, command, cpus, prepare
        self.times, self.peak = [], 0

    def run(self):
        if self.prepare:
            self.prepare()
        elapsed, rss = timed(self.command, self.cpus)
        self.times.append(elapsed)
        self.peak = max(self.peak, rss)

    def line(self):
        return "taskset -c %s %s" % (self.cpus, " ".join(self.command))


def paired(mine, other, runs):
    """Runs both sides in turns; returns the ratio of the best times and the median ratio."""
    for i in range(runs):
        first, second = (mine, other) if i % 2 == 0 else (other, mine)
        first.run()
        second.run()
    best = min(mine.times) / min(other.times)
    median = statistics.median(a / b for a, b in zip(mine.times, other.times))
    return best, median


def print_commands(rows):
    """Lists each command the rows timed, once, as it can be run again."""
    print("commands timed:")
    seen = set()
    for _, mine, other, _, _, _ in rows:
        for side in (mine, other):
            if side.line() not in seen:
                seen.add(side.line())
                print("  " + side.line())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("qbench")
    parser.add_argument("directory")
    parser.add_argument("records", nargs="?", default="100000")
    parser.add_argument("--cpu", default="2")
    parser.add_argument("--cpus2")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--no-startup", action="store_true")
    args = parser.parse_args()
    qbench = os.path.abspath(args.qbench)
    cpu = args.cpu
    cpus2 = args.cpus2 or "%s,%d" % (cpu, int(cpu) + 1)
    work = args.directory
    os.makedirs(work, exist_ok=True)
    table = os.path.join(work, "RECIPE.DBF")
    pristine = os.path.join(work, "pristine.dbf")
    base_db = os.path.join(work, "base.db")
    indexed_db = os.path.join(work, "indexed.db")
    db = os.path.join(work, "bench.db")
    subprocess.run([qbench, "generate", pristine, args.records], check=True,
                   stdout=subprocess.DEVNULL)
    shutil.copy(pristine, table)
    for f in (base_db, indexed_db):
        if os.path.exists(f):
            os.remove(f)
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "bench_load_sqlite.py"), pristine,
                    base_db], check=True)
    shutil.copy(base_db, indexed_db)
    subprocess.run(["sqlite3", indexed_db, "CREATE INDEX c ON recipe(cat);"], check=True)
    print("table: %d bytes, %s records; %d paired runs; one CPU: %s, two CPUs: %s" %
          (os.path.getsize(table), args.records, args.runs, cpu, cpus2))

    def copy(source, target):
        return lambda: shutil.copy(source, target)

    def fresh_table():
        shutil.copy(pristine, table)
        subprocess.run([qbench, "index", table], check=True)

    create = "CREATE INDEX n ON recipe(number); CREATE INDEX c ON recipe(cat);"
    query = ("SELECT count(*) FROM (SELECT number FROM recipe "
             "WHERE substr(upper(cat),1,4)='SOUP' ORDER BY cat);")
    remove = "DELETE FROM recipe WHERE rowid % 10 = 0; VACUUM;"

    def cat(cpus):
        # A fresh copy, as the index build reads: the kernel's first read of
        # newly written pages costs more than a read of pages read before.
        return Side("cat", ["sh", "-c", "cat '%s' >/dev/null" % table], cpus,
                    copy(pristine, table))

    def fresh_copy():
        # As CREATE INDEX makes new indexes, each build starts without index
        # files: an index file that already holds the bytes is kept unwritten.
        shutil.copy(pristine, table)
        for name in ("REC-NO.NTX", "REC-SORT.NTX"):
            path = os.path.join(work, name)
            if os.path.exists(path):
                os.remove(path)

    def index(cpus, mode="index", prepare=fresh_copy):
        return Side(mode, [qbench, mode, table], cpus, prepare)

    def sqlite(name, sql, source, cpus):
        return Side(name, ["sqlite3", db, sql], cpus, copy(source, db))

    rows = []  # (workload, mine, other, ratio of bests, median ratio, target)
    comparisons = [
        ("index", index(cpu), cat(cpu), "<= 2.5"),
        ("index", index(cpu), sqlite("sqlite 2x CREATE INDEX", create, base_db, cpu), "<= 0.2"),
        ("index 2 CPUs", index(cpus2), cat(cpus2), "<= 2.5"),
        ("index 2 CPUs", index(cpus2),
         sqlite("sqlite 2x CREATE INDEX", create, base_db, cpus2), "<= 0.2"),
    ]
    # The start-up case: the table unchanged since its index files were written.
    comparisons.append(("index (files already current)",
                        index(cpu, prepare=lambda: None), cat(cpu), ""))
    usage = subprocess.run([qbench], capture_output=True, text=True).stderr
    if "index1" in usage:  # a qbench that also builds each index on its own
        comparisons += [
            ("index1 (each INDEX ON alone)", index(cpu, "index1"), cat(cpu), ""),
            ("index1 (each INDEX ON alone)", index(cpu, "index1"),
             sqlite("sqlite 2x CREATE INDEX", create, base_db, cpu), ""),
        ]
    for name, mine, other, target in comparisons:
        rows.append((name, mine, other) + paired(mine, other, args.runs) + (target,))
    fresh_table()
    scan = Side("scan", [qbench, "scan", table, "SOUP"], cpu)
    sql_scan = sqlite("sqlite SELECT", query, indexed_db, cpu)
    rows.append(("scan", scan, sql_scan) + paired(scan, sql_scan, args.runs) + ("<= 0.7",))
    pack = Side("pack", [qbench, "pack", table], cpu, fresh_table)
    sql_pack = sqlite("sqlite DELETE+VACUUM", remove, indexed_db, cpu)
    rows.append(("pack", pack, sql_pack) + paired(pack, sql_pack, args.runs) + ("<= 0.1",))

    fresh_table()
    counts = [subprocess.run([qbench, "scan", table, "SOUP"], capture_output=True,
                             text=True).stdout.strip()]
    shutil.copy(indexed_db, db)
    counts.append(subprocess.run(["sqlite3", db, query], capture_output=True,
                                 text=True).stdout.strip())

    print()
    print("%-30s %9s %9s %-24s %9s %7s %7s  %s" %
          ("workload", "best s", "peak KB", "against", "best s", "ratio", "median", "target"))
    for name, mine, other, best, median, target in rows:
        print("%-30s %9.4f %9d %-24s %9.4f %7.3f %7.3f  %s" %
              (name, min(mine.times), mine.peak, other.name, min(other.times), best, median,
               target))
    print("scan counts: qbench %s, sqlite %s" % tuple(counts))
    peaks = {}
    for name, mine, _, _, _, _ in rows:
        peaks[name] = max(peaks.get(name, 0), mine.peak)
    print("peak memory (target <= 16384 KB): " +
          ", ".join("%s %d KB" % item for item in peaks.items()))
    print()
    print_commands(rows)

    if not args.no_startup:
        print()
        print("start-up with 9,999 recipes (tools/startup_bench.sh %s 9999 %s):" %
              (os.path.dirname(qbench), cpu))
        done = subprocess.run([os.path.join(HERE, "startup_bench.sh"), os.path.dirname(qbench),
                               "9999", cpu], capture_output=True, text=True)
        sys.stdout.write(done.stdout)
        if done.returncode != 0:
            sys.exit("startup_bench.sh failed:\n" + done.stderr)


if __name__ == "__main__":
    main()
