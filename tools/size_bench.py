#!/usr/bin/python3
"""Printing and exchange at size, beside the tools a user would pick instead.

Usage: size_bench.py BUILD DIRECTORY [--recipes N] [--cpu N] [--runs R]
                     [--no-exchange | --only-exchange | --render-only |
                      --cards-pdf-only]

Makes a box of N recipes (default 9,000) in DIRECTORY (best on tmpfs, such
as /dev/shm) and drives the real program in tmux to print the index and
all cards to LPT1.PRN: the program's own printer stream. Then prints every
ratio with the commands it timed:

  - render of the first 10, 100, 1,000 sheets and of the whole stream, to
    PDF beside texttopdf (cups-filters) on the same text, and to text
    beside `perl -pe` stripping the control codes to a file; peak memory
    of each;
  - task 5 printing every card to a PDF, the program's peak memory;
  - export (MealMaster, CSV, JSON-LD) beside sqlite3 -csv / -json on the
    same rows, import of MealMaster beside SQLite's .import --csv and two
    CREATE INDEX, import of JSON-LD beside `jq length`; the JSON-LD peaks
    also at ten times the recipes, and of the reading alone (qbench jsonld)
    at both sizes.

Each pair runs in turns R times (default 5) pinned to one CPU, as
bench_compare.py does: the best of each side counts, with the median of
the paired ratios. --no-exchange leaves the exports and imports out,
--only-exchange times nothing else (no printing, no render), and
--render-only times the renders alone (no task 5 PDF, no exchange), and
--cards-pdf-only prints every card to a PDF from task 5 and does nothing
else (for that task's peak memory at any box size). Needs the bench
packages of tools/packages.txt.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from bench_compare import Side, paired, print_commands  # noqa: E402

TEXTTOPDF = "/usr/lib/cups/filter/texttopdf"
# The control codes of the printouts: ESC and the byte after it (ESC L nn
# and ESC E nn with their digits), and the other control bytes but LF.
STRIP = r"s/\e[LE]\d\d|\e.|[\x00-\x09\x0b-\x1f\x7f]//g"


class Tmux:
    """The program in a terminal of its own, typed at as a user would."""

    def __init__(self, name, directory, env, program, time_file):
        self.name = name
        command = "cd '%s' && env %s /usr/bin/time -v -o '%s' '%s'" % (
            directory, " ".join("%s='%s'" % kv for kv in env.items()), time_file, program)
        subprocess.run(["tmux", "kill-session", "-t", name], capture_output=True)
        subprocess.run(["tmux", "new-session", "-d", "-s", name, "-x", "80", "-y", "25",
                        command], check=True)

    def screen(self):
        return subprocess.run(["tmux", "capture-pane", "-p", "-t", self.name],
                              capture_output=True, text=True).stdout

    def wait_for(self, *texts, timeout=600):
        """Waits until the screen shows one of `texts`; returns it."""
        end = time.time() + timeout
        while time.time() < end:
            screen = self.screen()
            for text in texts:
                if text in screen:
                    return text
            time.sleep(0.2)
        sys.exit("the program never showed %r:\n%s" % (texts, self.screen()))

    def keys(self, *keys):
        subprocess.run(["tmux", "send-keys", "-t", self.name] + list(keys), check=True)
        time.sleep(0.5)


def print_from_task5(build, box, printer, index, tag):
    """Prints every card (and the index) from task 5; the time -v report."""
    time_file = os.path.join(box, "time-%s.txt" % tag)
    if os.path.exists(time_file):
        os.remove(time_file)
    t = Tmux("qbench-%d-%s" % (os.getpid(), tag), box, {"QUILLABY_PRINTER": printer},
             os.path.join(build, "quillaby"), time_file)
    time.sleep(1.5)
    t.keys("x")  # the logon
    if t.wait_for("Confiquration Menu", "RECIPE MANAGEMENT PROGRAM") == "Confiquration Menu":
        t.keys("A")
        t.wait_for("Are You Sure")
        t.keys("Y")
    t.wait_for("RECIPE MANAGEMENT PROGRAM")
    t.keys("5")
    t.wait_for("Ready the Printer")
    t.keys("x")
    t.wait_for("REPORT PRINTING MENU")
    t.keys("1")
    time.sleep(1)
    t.keys("PgDn")  # every recipe
    t.wait_for("Align Paper")
    t.keys("x")
    t.wait_for("RECIPE MANAGEMENT PROGRAM")
    if index:
        t.keys("5")
        t.wait_for("Ready the Printer")
        t.keys("x")
        t.wait_for("REPORT PRINTING MENU")
        t.keys("3")
        time.sleep(1)
        t.keys("x")
        t.wait_for("REPORT PRINTING MENU")
        t.keys("7")
        t.wait_for("RECIPE MANAGEMENT PROGRAM")
    t.keys("A")
    end = time.time() + 600
    while not os.path.exists(time_file) or "Exit status" not in open(time_file).read():
        if time.time() > end:
            sys.exit("the program did not end")
        time.sleep(0.2)
    return open(time_file).read()


def peak_kb(report):
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report).group(1))


def wall(report):
    clock = re.search(r"Elapsed \(wall clock\) time.*: (\S+)", report).group(1)
    seconds = 0.0
    for part in clock.split(":"):
        seconds = seconds * 60 + float(part)
    return seconds


def make_box(build, box, recipes):
    shutil.rmtree(box, ignore_errors=True)
    os.makedirs(box)
    subprocess.run([os.path.join(build, "qbench"), "generate", os.path.join(box, "RECIPE.DBF"),
                    str(recipes)], check=True, stdout=subprocess.DEVNULL)
    data = os.path.join(HERE, "..", "data")
    for name in ("TEMPDIR.DBF", "RECIPE.FRM"):
        shutil.copy(os.path.join(data, name), box)


def pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    return int(re.search(r"Pages:\s+(\d+)", info).group(1))


def sh(command):
    return ["sh", "-c", command]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("directory")
    parser.add_argument("--recipes", type=int, default=9000)
    parser.add_argument("--cpu", default="2")
    parser.add_argument("--runs", type=int, default=5)
    only = parser.add_mutually_exclusive_group()
    only.add_argument("--no-exchange", action="store_true")
    only.add_argument("--only-exchange", action="store_true")
    only.add_argument("--render-only", action="store_true")
    only.add_argument("--cards-pdf-only", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    quillaby = os.path.join(build, "quillaby")
    work = os.path.abspath(args.directory)
    box = os.path.join(work, "box")
    cpu = args.cpu
    make_box(build, box, args.recipes)
    print("box: %d recipes; %d paired runs on CPU %s" % (args.recipes, args.runs, cpu))
    if args.cards_pdf_only:
        print_cards_pdf(build, box)
        return

    rows = []  # (workload, mine, other, best ratio, median ratio, target)
    if not args.only_exchange:
        rows += printing_rows(build, work, box, args)
    if not args.no_exchange and not args.render_only:
        rows += exchange_rows(build, work, box, args)

    print()
    print("%-28s %8s %9s %-16s %8s %9s %7s %7s  %s" %
          ("workload", "best s", "peak KB", "against", "best s", "peak KB", "ratio", "median",
           "target"))
    for name, mine, other, best, median, target in rows:
        print("%-28s %8.3f %9d %-16s %8.3f %9d %7.3f %7.3f  %s" %
              (name, min(mine.times), mine.peak, other.name, min(other.times), other.peak, best,
               median, target))
    print("peak memory targets: render <= 32768 KB at every size, JSON-LD <= 24576 KB")
    print()
    print_commands(rows)


def print_cards_pdf(build, box):
    """Task 5 printing every card to a PDF: its time and peak memory."""
    cards = print_from_task5(build, box, "cards.pdf", False, "pdf")
    pdf = os.path.join(box, "cards.pdf")
    print("task 5, every card to a PDF: %.2f s, peak %d KB (target <= 49152 KB), %d pages, "
          "%d bytes" % (wall(cards), peak_kb(cards), pages(pdf), os.path.getsize(pdf)))


def printing_rows(build, work, box, args):
    """Task 5 and render at each size beside texttopdf and perl."""
    quillaby = os.path.join(build, "quillaby")
    cpu = args.cpu
    stream = os.path.join(box, "LPT1.PRN")
    print_from_task5(build, box, "LPT1.PRN", True, "stream")
    print("their printout: %d bytes" % os.path.getsize(stream))
    if not args.render_only:
        print_cards_pdf(build, box)

    rows = []
    whole = os.path.join(work, "whole.pdf")
    subprocess.run([quillaby, "render", "--printer", "TOSHIBA", "--paper", "letter", stream,
                    whole], check=True, capture_output=True)
    total_pages = pages(whole)
    size = os.path.getsize(stream)
    for count in (10, 100, 1000, total_pages):
        piece = os.path.join(work, "stream-%d.prn" % count)
        with open(stream, "rb") as f:
            data = f.read(size * count // total_pages if count < total_pages else size)
        with open(piece, "wb") as f:
            f.write(data)
        text = os.path.join(work, "stream-%d.txt" % count)
        out_pdf = os.path.join(work, "out-%d.pdf" % count)
        subprocess.run([quillaby, "render", "--printer", "TOSHIBA", piece, text], check=True)
        subprocess.run([quillaby, "render", "--printer", "TOSHIBA", "--paper", "letter", piece,
                        out_pdf], check=True, capture_output=True)
        label = "%d sheets" % pages(out_pdf)
        render_pdf = Side("render pdf", [quillaby, "render", "--printer", "TOSHIBA", "--paper",
                                         "letter", piece, out_pdf], cpu)
        texttopdf = Side("texttopdf", sh("%s 1 user title 1 '' '%s' > '%s'" %
                                         (TEXTTOPDF, text, os.path.join(work, "tt.pdf"))), cpu)
        rows.append(("render PDF, " + label, render_pdf, texttopdf) +
                    paired(render_pdf, texttopdf, args.runs) + ("<= 1.5",))
        render_text = Side("render text", [quillaby, "render", "--printer", "TOSHIBA", piece,
                                           os.path.join(work, "out.txt")], cpu)
        perl = Side("perl -pe", sh("perl -pe '%s' '%s' > '%s'" %
                                   (STRIP, piece, os.path.join(work, "perl.txt"))), cpu)
        rows.append(("render text, " + label, render_text, perl) +
                    paired(render_text, perl, args.runs) + ("<= 2",))
    return rows


def exchange_rows(build, work, box, args):
    """Export and import beside SQLite and jq on the same rows."""
    quillaby = os.path.join(build, "quillaby")
    cpu = args.cpu
    db = os.path.join(work, "recipes.db")
    if os.path.exists(db):
        os.remove(db)
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "bench_load_sqlite.py"),
                    os.path.join(box, "RECIPE.DBF"), db], check=True)
    rows = []
    select = "SELECT * FROM recipe ORDER BY number;"
    sqlite_csv = Side("sqlite3 -csv", sh("sqlite3 -csv -header '%s' '%s' > '%s'" %
                                         (db, select, os.path.join(work, "sq.csv"))), cpu)
    sqlite_json = Side("sqlite3 -json", sh("sqlite3 -json '%s' '%s' > '%s'" %
                                           (db, select, os.path.join(work, "sq.json"))), cpu)
    exports = {}
    for fmt, other, target in (("mealmaster", sqlite_csv, "<= 1.0"), ("csv", sqlite_csv, "<= 1.0"),
                               ("jsonld", sqlite_json, "<= 1.5")):
        out = os.path.join(work, "export." + fmt)
        exports[fmt] = out
        mine = Side("export " + fmt, [quillaby, "--dir", box, "export", "--format", fmt,
                                      "--output", out], cpu)
        rows.append(("export " + fmt, mine, other) + paired(mine, other, args.runs) + (target,))

    empty = os.path.join(work, "empty")

    def fresh_box():
        shutil.rmtree(empty, ignore_errors=True)
        os.makedirs(empty)
        for name in ("RECIPE.DBF", "TEMPDIR.DBF", "RECIPE.FRM"):
            shutil.copy(os.path.join(HERE, "..", "data", name), empty)

    load = os.path.join(work, "load.db")
    csv_import = ("rm -f '%s' && sqlite3 '%s' '.import --csv %s recipe' "
                  "'CREATE INDEX n ON recipe(NUMBER);' 'CREATE INDEX c ON recipe(CAT);'" %
                  (load, load, os.path.join(work, "sq.csv")))
    sqlite_import = Side("sqlite .import", sh(csv_import), cpu)
    mine = Side("import mealmaster", [quillaby, "--dir", empty, "import", exports["mealmaster"]],
                cpu, fresh_box)
    rows.append(("import mealmaster", mine, sqlite_import) +
                paired(mine, sqlite_import, args.runs) + ("<= 1.0",))
    jq = Side("jq length", sh("jq length '%s' > /dev/null" % exports["jsonld"]), cpu)
    mine = Side("import jsonld", [quillaby, "--dir", empty, "import", exports["jsonld"]], cpu,
                fresh_box)
    rows.append(("import jsonld", mine, jq) + paired(mine, jq, args.runs) + ("<= 1.5",))

    # JSON-LD at ten times the recipes: the peaks, one run each.
    big = os.path.join(work, "big")
    make_box(build, big, args.recipes * 10)
    big_json = os.path.join(work, "big.json")
    mine = Side("export jsonld x10", [quillaby, "--dir", big, "export", "--format", "jsonld",
                                      "--output", big_json], cpu)
    mine.run()
    fresh_box()
    done = subprocess.run(["/usr/bin/time", "-v", "taskset", "-c", cpu, quillaby, "--dir", empty,
                           "import", big_json], capture_output=True, text=True)
    imported = ("peak %d KB" % peak_kb(done.stderr) if done.returncode == 0 else
                "refused (%s)" % done.stderr.splitlines()[0])
    print("JSON-LD at %d recipes (%d bytes): export %.2f s peak %d KB; import %s" %
          (args.recipes * 10, os.path.getsize(big_json), mine.times[0], mine.peak, imported))
    # The reading alone, which the import's size limit does not bound.
    for file, recipes in ((exports["jsonld"], args.recipes), (big_json, args.recipes * 10)):
        reading = Side("qbench jsonld", [os.path.join(build, "qbench"), "jsonld", file], cpu)
        reading.run()
        print("JSON-LD read and fitted, %d recipes: %.2f s peak %d KB (%s)" %
              (recipes, reading.times[0], reading.peak, reading.line()))
    return rows


if __name__ == "__main__":
    main()
