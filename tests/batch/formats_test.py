#!/usr/bin/env python3
"""Round trips of gmvin-batch's output formats through real parsers, and its exit codes.

Usage: formats_test.py GMVIN_BATCH SHIPPED_TABLE TRICKY_TABLE
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

BATCH, SHIPPED, TRICKY = sys.argv[1:4]
# The program that runs BATCH when it is built for another system (Wine for Windows builds).
EMULATOR = [os.environ["GMVIN_EMULATOR"]] if os.environ.get("GMVIN_EMULATOR") else []

VINS = [
    "2G1FP32K0V2139565",   # car
    "1gcec14w6tz228585",   # truck, lower case
    "  2GCEC19Z0S1245490 ",  # blanks around it
    "",                     # blank line: skipped
    "2G1FP32K1V2139565",   # check digit
    "SHORT",               # length
]
EXPECTED_VINS = ["2G1FP32K0V2139565", "1GCEC14W6TZ228585", "2GCEC19Z0S1245490",
                 "2G1FP32K1V2139565", "SHORT"]


def run(*args, stdin="\n".join(VINS) + "\n"):
    return subprocess.run([*EMULATOR, BATCH, *args], input=stdin.encode(), capture_output=True)


def tsv_unescape(cell):
    out, i = [], 0
    while i < len(cell):
        if cell[i] == "\\" and i + 1 < len(cell):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[cell[i + 1]])
            i += 2
        else:
            out.append(cell[i])
            i += 1
    return "".join(out)


def parsed(fmt, table):
    result = run("--table", table, "--format", fmt)
    text = result.stdout.decode("utf-8")
    if fmt == "tsv":
        lines = text.split("\n")
        assert lines[-1] == ""
        rows = [[tsv_unescape(c) for c in line.split("\t")] for line in lines[:-1]]
        header, rows = rows[0], rows[1:]
        return result, [dict(zip(header, r)) for r in rows]
    if fmt == "csv":
        reader = csv.reader(io.StringIO(text, newline=""))
        rows = list(reader)
        header, rows = rows[0], rows[1:]
        return result, [dict(zip(header, r)) for r in rows]
    records = [json.loads(line) for line in text.splitlines()]
    for r in records:  # align with the tables: null fields are empty cells, the list one cell
        r["SUGGESTIONS"] = " ".join(r["SUGGESTIONS"])
        for k, v in r.items():
            if v is None:
                r[k] = ""
    return result, records


class Formats(unittest.TestCase):
    def test_every_format_carries_the_same_records(self):
        for table in (SHIPPED, TRICKY):
            results = {fmt: parsed(fmt, table) for fmt in ("tsv", "csv", "json")}
            for fmt, (result, records) in results.items():
                with self.subTest(table=table, fmt=fmt):
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual([r["VIN"] for r in records], EXPECTED_VINS)
                    self.assertEqual(len(records[0]), 20)
            self.assertEqual(results["tsv"][1], results["csv"][1])
            self.assertEqual(results["tsv"][1], results["json"][1])

    def test_texts_with_separators_survive(self):
        _, records = parsed("csv", TRICKY)
        car, truck = records[0], records[1]
        self.assertEqual(car["COUNTRY"], 'Canada, "the North"')
        self.assertEqual(car["MAKE"], "シボレー")
        self.assertEqual(car["MODEL YEAR"], "1997")
        self.assertEqual(truck["COUNTRY"], "back\\slash and\ttab")
        self.assertEqual(truck["MAKE"], "Chevrolet truck")
        self.assertEqual(truck["MODEL YEAR"], "")  # present and empty
        self.assertEqual(truck["CAR LINE/SERIES | GVWR RANGE ON lbs., BRAKE SYSTEM, LINE and CHASSIS"],
                         "6,001-7,000\n不明\n不明")
        self.assertEqual(records[3]["REASON"], "check digit, expected 0")
        self.assertEqual(records[4]["REASON"], "length")

    def test_text_is_the_windows_record(self):
        result = run("--table", SHIPPED, "--format", "text", stdin="2G1FP32K0V2139565\n")
        lines = result.stdout.decode("utf-8").split("\r\n")
        self.assertEqual(len(lines), 17)  # sixteen lines, each ended by CR LF
        self.assertEqual(lines[0], "VIN(17digit):2G1FP32K0V2139565")
        self.assertEqual(lines[2], "COUNTRY:Canada")
        self.assertEqual(result.returncode, 0)

    def test_no_header(self):
        result = run("--table", SHIPPED, "--no-header", stdin="2G1FP32K0V2139565\n")
        self.assertTrue(result.stdout.startswith(b"2G1FP32K0V2139565\tok"))

    def test_exit_codes(self):
        with tempfile.TemporaryDirectory() as folder:
            listed = os.path.join(folder, "vins.txt")
            with open(listed, "w") as f:
                f.write("2G1FP32K0V2139565\n1GCEC14W6TZ228585")  # no end on the last line
            cases = [
                (["--table", SHIPPED, listed], 0),
                (["--table", SHIPPED, listed, "-"], 1),  # standard input holds failures
                (["--table", os.path.join(folder, "none.ini"), listed], 2),
                (["--table", SHIPPED, os.path.join(folder, "missing.txt")], 2),
                (["--format", "xml"], 2),
                (["--bogus"], 2),
                (["--help"], 0),
                (["--version"], 0),
            ]
            for args, code in cases:
                with self.subTest(args=args):
                    self.assertEqual(run(*args).returncode, code)
            out = run("--table", SHIPPED, "--no-header", listed).stdout.decode().splitlines()
            self.assertEqual(len(out), 2)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
