#!/usr/bin/python3
"""Runs qbench's workloads beside cat and sqlite3 and prints the ratios.

Usage: bench_compare.py QBENCH DIRECTORY [RECORDS]

DIRECTORY should be on tmpfs (/dev/shm) so that the figures are the
programs' work, not the disk's. Each command runs as a whole process, five
times; the best wall time counts, and the peak resident size comes from
/usr/bin/time -v. Tables are copied fresh before each run that changes them.
"""
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 5


def run(command, prepare=None):
    """Best wall time in seconds and peak RSS in KB of `command`."""
    best, peak = None, 0
    for _ in range(RUNS):
        if prepare:
            prepare()
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-v"] + command, capture_output=True, text=True)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit("failed: %s\n%s" % (" ".join(command), done.stderr))
        rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1))
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, rss)
    return best, peak


def main():
    qbench, work = sys.argv[1], sys.argv[2]
    records = sys.argv[3] if len(sys.argv) > 3 else "100000"
    os.makedirs(work, exist_ok=True)
    table = os.path.join(work, "RECIPE.DBF")
    pristine = os.path.join(work, "pristine.dbf")
    base_db = os.path.join(work, "base.db")
    db = os.path.join(work, "bench.db")
    subprocess.run([qbench, "generate", pristine, records], check=True)
    shutil.copy(pristine, table)
    if os.path.exists(base_db):
        os.remove(base_db)
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "bench_load_sqlite.py"), pristine,
                    base_db], check=True)
    print("table: %d bytes, %s records" % (os.path.getsize(table), records))

    def fresh_db(indexed):
        def prepare():
            shutil.copy(base_db, db)
            if indexed:
                subprocess.run(["sqlite3", db, "CREATE INDEX c ON recipe(cat);"], check=True)
        return prepare

    def fresh_table():
        shutil.copy(pristine, table)
        subprocess.run([qbench, "index", table], check=True)

    cat = run(["sh", "-c", "cat '%s' >/dev/null" % table])
    index = run([qbench, "index", table])
    sql_index = run(["sqlite3", db,
                     "CREATE INDEX n ON recipe(number); CREATE INDEX c ON recipe(cat);"],
                    prepare=fresh_db(False))
    scan = run([qbench, "scan", table, "SOUP"])
    scan_out = subprocess.run([qbench, "scan", table, "SOUP"], capture_output=True,
                              text=True).stdout.strip()
    sql_query = ("SELECT count(*) FROM (SELECT number FROM recipe "
                 "WHERE substr(upper(cat),1,4)='SOUP' ORDER BY cat);")
    fresh_db(True)()
    sql_scan = run(["sqlite3", db, sql_query])
    sql_scan_out = subprocess.run(["sqlite3", db, sql_query], capture_output=True,
                                  text=True).stdout.strip()
    pack = run([qbench, "pack", table], prepare=fresh_table)
    sql_pack = run(["sqlite3", db, "DELETE FROM recipe WHERE rowid % 10 = 0; VACUUM;"],
                   prepare=fresh_db(True))

    def line(name, mine, other, other_name):
        print("%-6s %7.3f s %6d KB   %-22s %7.3f s   ratio %.2f" %
              (name, mine[0], mine[1] // 1, other_name, other[0], mine[0] / other[0]))

    print("cat    %7.3f s %6d KB" % cat)
    line("index", index, cat, "vs cat")
    line("index", index, sql_index, "vs sqlite 2x CREATE")
    line("scan", scan, sql_scan, "vs sqlite SELECT")
    print("scan counts: qbench %s, sqlite %s" % (scan_out, sql_scan_out))
    line("pack", pack, cat, "vs cat")
    line("pack", pack, sql_pack, "vs sqlite DELETE+VAC")


if __name__ == "__main__":
    main()
