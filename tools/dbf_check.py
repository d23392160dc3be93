#!/usr/bin/python3
"""Prints a DBF table as an independent reader (dbfread) sees it.

Usage: dbf_check.py FILE

One line per field: "FIELD name type length decimals"; then one line per
record, live and marked in file order: "RECORD mark value|value|...", where
mark is "*" for a marked record and " " otherwise, and values are the raw
field texts as dbfread decodes them (raw=True keeps blanks and widths).
"""
import sys

from dbfread import DBF


def main():
    path = sys.argv[1]
    table = DBF(path, encoding="cp437", raw=True, load=True)
    for f in table.fields:
        print("FIELD %s %s %d %d" % (f.name, f.type, f.length, f.decimal_count))
    print("COUNT %d" % len(table.records))
    # dbfread keeps live and marked records apart; the file order is the
    # order of the records' positions, which it does not expose, so both
    # lists are printed in their own order.
    for mark, records in ((" ", table.records), ("*", table.deleted)):
        for r in records:
            print("RECORD %s%s" % (mark, "|".join(v.decode("cp437") for v in r.values())))


if __name__ == "__main__":
    main()
