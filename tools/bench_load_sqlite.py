#!/usr/bin/python3
"""Copies a DBF table into an SQLite database, for the benchmark's comparison.

Usage: bench_load_sqlite.py TABLE.DBF DATABASE

The table `recipe` gets one column per field, in the same order: numeric
fields as integers, character fields as text blank-padded as in the table.
Rows go in in file order, so rowid is the record number. No index is made.
"""
import sqlite3
import struct
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        data = f.read()
    count, header_length, record_length = struct.unpack_from("<IHH", data, 4)
    fields = []
    at = 32
    while data[at] != 0x0D:
        name = data[at:at + 11].split(b"\0")[0].decode("ascii")
        fields.append((name, chr(data[at + 11]), data[at + 16]))
        at += 32
    db = sqlite3.connect(target)
    columns = ", ".join("%s %s" % (n, "INTEGER" if t == "N" else "TEXT") for n, t, _ in fields)
    db.execute("CREATE TABLE recipe (%s)" % columns)

    def rows():
        for i in range(count):
            start = header_length + i * record_length + 1
            row = []
            for _, kind, width in fields:
                text = data[start:start + width].decode("cp437")
                row.append(int(text) if kind == "N" else text)
                start += width
            yield row

    marks = ", ".join("?" * len(fields))
    db.executemany("INSERT INTO recipe VALUES (%s)" % marks, rows())
    db.commit()
    db.close()


if __name__ == "__main__":
    main()
