#!/usr/bin/env python3
"""Writes a decode table three times the size of the shipped one, for scripts/bench: every entry
kept, and beside it two more of the same key and value for makers that no VIN of the bench's lists
has ("9ZA", "9ZB": no GM VIN starts with 9Z), the model year of the key kept. So every lookup
answers as with the shipped table, and only the table's size differs.

    python3 bench/larger_table.py [--copies 2] data/gmvin.ini OUT
"""
import argparse
import re

# A key as the table writes it: the key, then "@YEAR", then "/PREFIX", each part optional.
KEY = re.compile(r"^([^@/=]*)(@[0-9]+)?(/[^=]*)?=(.*)$")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--copies", type=int, default=2)
    parser.add_argument("table")
    parser.add_argument("out")
    args = parser.parse_args()
    makers = ["9Z" + chr(ord("A") + i) for i in range(args.copies)]
    with open(args.table, encoding="utf-8") as f, \
            open(args.out, "w", encoding="utf-8", newline="\n") as out:
        for line in f:
            out.write(line)
            match = KEY.match(line.rstrip("\n"))
            if line.startswith((";", "[")) or not match:
                continue
            key, year, _prefix, value = match.groups()
            for maker in makers:
                out.write(f"{key}{year or ''}/{maker}={value}\n")


if __name__ == "__main__":
    main()
