#!/usr/bin/env python3
"""Round trips of gmvin-batch's output formats through real parsers and tools (Python's csv and
json, jq, sqlite3), and its exit codes.

Usage: formats_test.py GMVIN_BATCH SHIPPED_TABLE TRICKY_TABLE
"""
import csv
import io
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import program_run  # noqa: E402

program_run.speak_english()

BATCH, SHIPPED, TRICKY = sys.argv[1:4]
# The program that runs BATCH when it is built for another system (Wine for Windows builds).
EMULATOR = [os.environ["GMVIN_EMULATOR"]] if os.environ.get("GMVIN_EMULATOR") else []

VINS = [
    "2G1FP32K0V2139565",   # car
    "1gcec14w6tz228585",   # truck, lower case
    "  2GCEC19Z0S1245490 ",  # blanks around it
    "",                     # blank line: skipped
    "2g1fp32K1V2139565",   # check digit
    "Short",               # length
]
# A VIN that passed in upper case; one that did not as the line had it.
EXPECTED_VINS = ["2G1FP32K0V2139565", "1GCEC14W6TZ228585", "2GCEC19Z0S1245490",
                 "2g1fp32K1V2139565", "Short"]
EXPECTED_LINES = [1, 2, 3, 5, 6]
# The columns of every format but text, in order.
COLUMNS = ["file", "line", "vin", "status", "reason", "warning", "suggestions", "system",
           "vin_system", "country", "manufacturer", "make", "car_line_or_gvwr_brake_chassis",
           "body_style_or_series", "restraint_or_body_type", "engine_rpo", "engine_cylinders",
           "engine_liters", "fuel_system", "engine_made_in", "model_year", "assembly_plant",
           "sequential_number"]


def run(*args, stdin="\n".join(VINS) + "\n"):
    data = stdin if isinstance(stdin, bytes) else stdin.encode()
    return program_run.run([*EMULATOR, BATCH, *args], input=data)


def mixed_lines(count):
    """Lines of every kind: VINs that pass (few models, so records repeat), check digit failures,
    lower case, blanks around, blank lines, short and long lines, bytes that are not UTF-8, control
    characters, CR LF ends, and now and then a line far beyond the line cap."""
    rnd = random.Random(12)
    models = [v.strip().upper().encode() for v in VINS if len(v.strip()) == 17]
    kinds = [
        lambda v: v,
        lambda v: v.lower(),
        lambda v: b"  " + v + b"\t\r",
        lambda v: v[:8] + (b"2" if v[8:9] == b"1" else b"1") + v[9:],
        lambda v: b"",
        lambda v: v[:rnd.randrange(17)],
        lambda v: v + b"9",
        lambda v: v[:15] + b"\xe9",               # Latin-1
        lambda v: v[:16] + b"\x00",
        lambda v: v[:5] + b"\x1b\x7f" + v[7:],
        lambda v: v[:3] + "テ".encode() + v[6:],   # UTF-8 that is no VIN
        lambda v: v[:10] + b"\x83\x65" + v[11:],  # CP932
    ]
    out = bytearray()
    for i in range(count):
        v = rnd.choice(models)
        v = v[:11] + bytes(rnd.choice(b"0123456789") for _ in range(6))
        line = rnd.choice(kinds)(v)
        if i % 5000 == 7:
            line = "字".encode() * 2000  # cut at the line cap
        out += line + (b"\r\n" if i % 5 == 0 else b"\n")
    return bytes(out)


TSV_ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}


def tsv_unescape(cell):
    """A TSV cell's text; an escape the format does not have is an error (KeyError)."""
    if "\\" not in cell:
        return cell
    return re.sub(r"\\(.)", lambda m: TSV_ESCAPES[m.group(1)], cell)


def parsed(fmt, table, *args, stdin="\n".join(VINS) + "\n"):
    """The result of a run and its records as dicts of texts, aligned across the formats: JSON's
    nulls as empty cells, its numbers as text and its lists as one cell."""
    result = run("--table", table, "--format", fmt, *args, stdin=stdin)
    records = records_of(fmt, result.stdout)
    if fmt in ("json", "jsonl"):
        for r in records:
            r["suggestions"] = " ".join(r["suggestions"])
            r["line"] = str(r["line"])
            for k, v in r.items():
                if v is None:
                    r[k] = ""
    return result, records


def records_of(fmt, data):
    """The records of gmvin-batch's output `data` in `fmt`, each a dict by column name; the text
    format as a list of its records' lines."""
    text = data.decode("utf-8")  # strict: the output must be valid UTF-8
    if fmt == "tsv":
        lines = text.split("\n")
        assert lines[-1] == ""
        rows = [line.split("\t") for line in lines[:-1]]
        assert all(len(r) == len(rows[0]) for r in rows), "a record broke its line"
        return [dict(zip(rows[0], [tsv_unescape(c) for c in r])) for r in rows[1:]]
    if fmt == "csv":
        assert not text.startswith("\ufeff"), "a byte-order mark outside --excel"
        rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
        assert all(len(r) == len(rows[0]) for r in rows)
        return [dict(zip(rows[0], r)) for r in rows[1:]]
    if fmt == "jsonl":
        return [json.loads(line) for line in text.split("\n")[:-1]]
    if fmt == "json":
        return json.loads(text)
    return [record.split("\r\n") for record in text.split("\r\n\r\n")]


class Formats(unittest.TestCase):
    def test_every_format_carries_the_same_records(self):
        for table in (SHIPPED, TRICKY):
            results = {fmt: parsed(fmt, table) for fmt in ("tsv", "csv", "jsonl", "json")}
            for fmt, (result, records) in results.items():
                with self.subTest(table=table, fmt=fmt):
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual([r["vin"] for r in records], EXPECTED_VINS)
                    self.assertEqual([r["line"] for r in records], [str(n) for n in EXPECTED_LINES])
                    self.assertEqual({r["file"] for r in records}, {"-"})
                    self.assertEqual(list(records[0]), COLUMNS)
            for fmt in ("csv", "jsonl", "json"):
                self.assertEqual(results["tsv"][1], results[fmt][1], fmt)

    def test_header_is_the_column_names(self):
        for fmt, separator in (("tsv", b"\t"), ("csv", b",")):
            with self.subTest(fmt=fmt):
                header = run("--table", TRICKY, "--format", fmt, stdin="").stdout
                self.assertEqual(header.rstrip(b"\r\n"), separator.join(c.encode() for c in COLUMNS))
        for fmt, empty in (("jsonl", b""), ("json", b"[]\n"), ("text", b"")):
            with self.subTest(fmt=fmt):
                self.assertEqual(run("--table", TRICKY, "--format", fmt, stdin="").stdout, empty)

    def test_texts_with_separators_survive(self):
        _, records = parsed("csv", TRICKY)
        car, truck = records[0], records[1]
        self.assertEqual(car["country"], 'Canada, "the North"')
        self.assertEqual(car["make"], "シボレー")
        self.assertEqual(car["model_year"], "1997")
        self.assertEqual(truck["country"], "back\\slash and\u2409tab")  # the tab's stand-in
        self.assertEqual(truck["make"], "Chevrolet truck")
        self.assertEqual(truck["model_year"], "")  # present and empty
        self.assertEqual(truck["car_line_or_gvwr_brake_chassis"], "6,001-7,000\n不明\n不明")
        self.assertEqual(records[3]["reason"], "check digit, expected 0")
        self.assertEqual(records[4]["reason"], "length")

    def test_tools_read_the_names(self):
        vins = "2G1FP32K0V2139565\n1GCEC14W6TZ228585\nshort\n"
        jsonl = run("--table", SHIPPED, "--format", "jsonl", stdin=vins).stdout
        jq = subprocess.run(["jq", "-r", "[.line, .status, .manufacturer, .model_year] | @tsv"],
                            input=jsonl, capture_output=True, check=True)
        self.assertEqual(jq.stdout.decode().splitlines(),
                         ["1\tok\tGeneral Motors\t1997",
                          "2\tok\tGeneral Motors\t1996", "3\tinvalid\t\t"])
        array = run("--table", SHIPPED, "--format", "json", stdin=vins).stdout
        jq = subprocess.run(["jq", "-r", ".[] | select(.status == \"ok\") | .system"],
                            input=array, capture_output=True, check=True)
        self.assertEqual(jq.stdout.split(), [b"car", b"truck"])
        with tempfile.TemporaryDirectory() as folder:
            decoded = os.path.join(folder, "decoded.csv")
            with open(decoded, "wb") as f:
                f.write(run("--table", SHIPPED, "--format", "csv", stdin=vins).stdout)
            sql = subprocess.run(
                ["sqlite3", ":memory:", f".import --csv {decoded} vins",
                 "SELECT line, vin, engine_rpo, car_line_or_gvwr_brake_chassis FROM vins "
                 "WHERE status = 'ok' AND system = 'car'"],
                capture_output=True, check=True)
            self.assertEqual(sql.stderr, b"")  # no column renamed
            self.assertEqual(sql.stdout.decode(), "1|2G1FP32K0V2139565|L36|Chevrolet Camaro\n")

    def test_control_characters_in_table_values_show_as_stand_ins(self):
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "controls.ini")
            with open(table, "wb") as f:
                f.write(b"[1]\n2=A\x00B\x1b[31mC\x7fD\tE\n")
            for fmt in ("tsv", "csv", "jsonl", "json"):
                with self.subTest(fmt=fmt):
                    _, records = parsed(fmt, table, stdin="2G1FP32K0V2139565\n")
                    self.assertEqual(records[0]["country"], "A\u2400B\u241b[31mC\u2421D\u2409E")
            text = run("--table", table, "--format", "text", stdin="2G1FP32K0V2139565\n").stdout
            self.assertIn(b"\r\nCOUNTRY:A\x00B\x1b[31mC\x7fD\tE\r\n", text)  # as the window has it

    def test_letters_no_vin_uses_are_a_warning(self):
        cases = [  # line, status, warning
            ("2GCEC19Z0S124549Q", "ok", "no VIN uses I, O or Q: Q in position 17"),
            ("2GCEC19Z0S1245490", "ok", ""),
            ("2G1FP32K0V2139o65", "invalid", "no VIN uses I, O or Q: O in position 15"),
            ("iG1FP32K0V2I39565", "invalid",
             "no VIN uses I, O or Q: I in position 1, I in position 12"),
            ("2G1FP32K0V2139O6", "invalid", ""),  # too short to be judged position by position
        ]
        stdin = "".join(line + "\n" for line, _, _ in cases)
        for fmt in ("tsv", "csv", "jsonl", "json"):
            with self.subTest(fmt=fmt):
                _, records = parsed(fmt, SHIPPED, stdin=stdin)
                self.assertEqual([(r["vin"], r["status"], r["warning"]) for r in records], cases)
        # Decoded as the window decodes it: the same fields as the VIN with 0 there.
        differ = {k for k in COLUMNS if records[0][k] != records[1][k]}
        self.assertEqual(differ, {"line", "vin", "warning", "sequential_number"})
        passed = run("--table", SHIPPED, "--format", "text", stdin=cases[0][0] + "\n").stdout
        self.assertEqual(passed.count(b"\r\n"), 16)  # the window's record, nothing added

    def test_text_is_the_windows_record(self):
        result = run("--table", SHIPPED, "--format", "text", stdin="2G1FP32K0V2139565\n")
        lines = result.stdout.decode("utf-8").split("\r\n")
        self.assertEqual(len(lines), 17)  # sixteen lines, each ended by CR LF
        self.assertEqual(lines[0], "VIN(17digit):2G1FP32K0V2139565")
        self.assertEqual(lines[2], "COUNTRY:Canada")
        self.assertEqual(result.returncode, 0)

    def test_no_header(self):
        result = run("--table", TRICKY, "--no-header", stdin="2G1FP32K0V2139565\n")
        self.assertTrue(result.stdout.startswith(b"-\t1\t2G1FP32K0V2139565\tok"))

    def test_exit_codes(self):
        with tempfile.TemporaryDirectory() as folder:
            listed = os.path.join(folder, "vins.txt")
            with open(listed, "w") as f:
                f.write("2G1FP32K0V2139565\n1GCEC14W6TZ228585")  # no end on the last line
            cases = [
                (["--table", TRICKY, listed], 0),
                (["--table", TRICKY, listed, "-"], 1),  # standard input holds failures
                (["--table", os.path.join(folder, "none.ini"), listed], 2),
                (["--table", TRICKY, os.path.join(folder, "missing.txt")], 2),
                (["--format", "xml"], 2),
                (["--bogus"], 2),
                (["--help"], 0),
                (["--version"], 0),
            ]
            for args, code in cases:
                with self.subTest(args=args):
                    self.assertEqual(run(*args).returncode, code)
            out = run("--table", TRICKY, "--no-header", listed).stdout.decode().splitlines()
            self.assertEqual(len(out), 2)


# A fleet list as Excel saves it: a header, quoted cells with commas, quotes and a line break
# (Alt+Enter), Japanese names, a row without its VIN, a row with cells beyond the header.
FLEET = [
    'VIN,所有者,備考',
    '2G1FP32K0V2139565,山田 太郎,"社用車, 東京"',
    '"1GCEC14W6TZ228585",佐藤 花子,"二行の\n備考"',
    'short,"田中 ""社長""",',
    ',VIN のない行,x',
    '',
    '2GCEC19Z0S1245490,鈴木,a,"b,c"',
]
FLEET_ROWS = [  # line, the input's cells, vin, status
    ("2", ["2G1FP32K0V2139565", "山田 太郎", "社用車, 東京"], "2G1FP32K0V2139565", "ok"),
    ("3", ["1GCEC14W6TZ228585", "佐藤 花子", "二行の\n備考"], "1GCEC14W6TZ228585", "ok"),
    ("5", ["short", '田中 "社長"', ""], "short", "invalid"),
    ("6", ["", "VIN のない行", "x"], "", "invalid"),
    ("8", ["2GCEC19Z0S1245490", "鈴木", 'a,"b,c"'], "2GCEC19Z0S1245490", "ok"),
]


def excel_csv(rows, encoding="utf-8-sig"):
    """`rows` as Excel writes a CSV: CR LF line ends, in "CSV UTF-8" (with BOM) or CP932."""
    return "\r\n".join(rows + [""]).encode(encoding)


def excel_value(cell):
    """The text a CSV cell shows in Excel when it is a formula of text constants ("="a""&"b""),
    else the cell itself."""
    if not cell.startswith('="') or not cell.endswith('"'):
        return cell
    pieces = cell[2:-1].split('"&"')
    assert all('"' not in p.replace('""', "") for p in pieces), cell
    return "".join(p.replace('""', '"') for p in pieces)


def libreoffice_cells(data, folder):
    """The records of the CSV `data` as LibreOffice Calc shows its cells once it has opened the
    file as Excel does (UTF-8 by its byte-order mark, formulas evaluated, numbers and dates
    recognised in the Japanese way), read back as texts."""
    source = os.path.join(folder, "sheet.csv")
    with open(source, "wb") as f:
        f.write(data)
    out = os.path.join(folder, "shown")
    subprocess.run(["soffice", "--headless", "--norestore",
                    "-env:UserInstallation=file://" + os.path.join(folder, "profile"),
                    "--infilter=CSV:44,34,76,1,,1041,false,true,false,false,false,-1,true",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1041,false,"
                    "true,true,false,false", "--outdir", out, source],
                   check=True, capture_output=True, timeout=300)
    with open(os.path.join(out, "sheet.csv"), encoding="utf-8", newline="") as f:
        return list(csv.reader(f))[1:]

class Inputs(unittest.TestCase):
    def test_lists_as_windows_programs_write_them(self):
        # A header line, a quoted VIN, a blank line, CR LF: in UTF-8 with BOM (Excel, Notepad),
        # UTF-16 LE with BOM (PowerShell 5.1's ">", Notepad's "Unicode"), UTF-16 BE, CP932. Each
        # is an input of its own in one run, as each input is told apart anew; the last comes on
        # standard input.
        lists = {}
        for header in ("VIN", "vin", '"VIN"', "車台番号"):
            text = header + "\r\n2G1FP32K0V2139565\r\n\r\n\"1GCEC14W6TZ228585\"\r\nshort\r\n"
            for encoding in ("utf-8", "utf-8-sig", "utf-16", "cp932", "utf-16-be"):
                data = text.encode(encoding)
                if encoding == "utf-16-be":
                    data = b"\xfe\xff" + data
                lists[(header, encoding)] = data
        with tempfile.TemporaryDirectory() as folder:
            inputs = []
            for n, data in enumerate(lists.values()):
                inputs.append(os.path.join(folder, f"{n}.txt"))
                with open(inputs[-1], "wb") as f:
                    f.write(data)
            inputs[-1] = "-"
            _, records = parsed("jsonl", TRICKY, *inputs, stdin=data)
        for name, (header, encoding) in zip(inputs, lists):
            with self.subTest(header=header, encoding=encoding):
                self.assertEqual([(r["vin"], r["line"], r["status"]) for r in records
                                  if r["file"] == name],
                                 [("2G1FP32K0V2139565", "2", "ok"),
                                  ("1GCEC14W6TZ228585", "4", "ok"), ("short", "5", "invalid")])

    def test_an_excel_csv_keeps_its_columns_beside_the_decode(self):
        for encoding in ("utf-8-sig", "cp932"):  # "CSV UTF-8" and "CSV (カンマ区切り)"
            data = excel_csv(FLEET, encoding)
            with self.subTest(encoding=encoding, fmt="csv"):
                result, records = parsed("csv", TRICKY, "--vin-column", "VIN", stdin=data)
                self.assertEqual(result.returncode, 1)
                header = result.stdout.decode("utf-8").split("\r\n", 1)[0].split(",")
                self.assertEqual(header, COLUMNS[:2] + ["input_VIN", "所有者", "備考"] + COLUMNS[2:])
                self.assertEqual([(r["line"], [r["input_VIN"], r["所有者"], r["備考"]], r["vin"],
                                   r["status"]) for r in records], FLEET_ROWS)
                self.assertEqual(records[0]["make"], "シボレー")  # decoded beside its cells
            with self.subTest(encoding=encoding, fmt="jsonl"):
                _, records = parsed("jsonl", TRICKY, "--vin-column", "vin", stdin=data)
                self.assertEqual([r["input"] for r in records],
                                 [dict(zip(["VIN", "所有者", "備考"], row[1])) for row in FLEET_ROWS])
        # A TSV without a header (Excel's "Text (Tab delimited)"), the VIN by its number.
        tsv = "山田\t2G1FP32K0V2139565\r\n佐藤\t1gcec14w6tz228585\r\n".encode("utf-8")
        _, records = parsed("jsonl", TRICKY, "--vin-column", "2", stdin=tsv)
        self.assertEqual([(r["line"], r["input"]["column_1"], r["vin"]) for r in records],
                         [("1", "山田", "2G1FP32K0V2139565"), ("2", "佐藤", "1GCEC14W6TZ228585")])

    def test_full_width_vins_and_scanned_labels_in_every_encoding(self):
        # Full-width letters and digits (a Japanese document, the input method, an Excel cell),
        # with ideographic spaces; a scanned label's import mark "I", dropped only when the 17
        # after it pass. In lists and in a VIN column, in UTF-8, UTF-16 and CP932.
        vins = ["\u3000２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５\u3000", "I1GCEC14W6TZ228585",
                "ｉ２Ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５", "I2G1FP32K1V2139565"]
        dropped = "leading I dropped (a scanned label's import mark)"
        expected = [("2G1FP32K0V2139565", "ok", ""), ("1GCEC14W6TZ228585", "ok", dropped),
                    ("2G1FP32K0V2139565", "ok", dropped), ("I2G1FP32K1V2139565", "invalid", "")]
        plain = parsed("jsonl", TRICKY, stdin="2G1FP32K0V2139565\n")[1][0]

        def decoded(record):
            return {k: record[k] for k in COLUMNS if k not in ("file", "line", "warning")}
        for encoding in ("utf-8", "utf-8-sig", "utf-16", "cp932"):
            for layout, args, text in [
                    ("list", [], "車台番号\r\n" + "\r\n".join(vins) + "\r\n"),
                    ("column", ["--vin-column", "車台番号"],
                     "所有者,車台番号\r\n" + "".join(f"山田,{v}\r\n" for v in vins)),
                    ("numbered", ["--vin-column", "2"], "".join(f"山田\t{v}\r\n" for v in vins))]:
                with self.subTest(encoding=encoding, layout=layout):
                    result, records = parsed("jsonl", TRICKY, *args, stdin=text.encode(encoding))
                    self.assertEqual(result.returncode, 1)  # the last one fails
                    self.assertEqual([(r["vin"], r["status"], r["warning"]) for r in records],
                                     expected)
                    for r in (records[0], records[2]):  # decoded as the ASCII VIN is
                        self.assertEqual(decoded(r), decoded(plain))
        for fmt in ("tsv", "csv", "json"):
            with self.subTest(fmt=fmt):
                _, records = parsed(fmt, TRICKY, stdin="\n".join(vins) + "\n")
                self.assertEqual([(r["vin"], r["status"], r["warning"]) for r in records],
                                 expected)

    def test_long_tables_give_the_same_records_for_any_number_of_jobs(self):
        rows = FLEET[:1] + FLEET[1:] * 4000
        data = excel_csv(rows)
        one = run("--table", TRICKY, "--format", "csv", "--vin-column", "VIN", "--jobs", "1",
                  stdin=data)
        records = records_of("csv", one.stdout)
        self.assertEqual(len(records), 5 * 4000)
        self.assertEqual(records[-1]["line"], str(1 + 7 * 4000))  # line breaks in cells count
        many = run("--table", TRICKY, "--format", "csv", "--vin-column", "VIN", "--jobs", "8",
                   stdin=data)
        self.assertTrue(many.stdout == one.stdout)

    def test_tables_that_cannot_be_read_as_asked_are_named(self):
        with tempfile.TemporaryDirectory() as folder:
            fleet, other = os.path.join(folder, "fleet.csv"), os.path.join(folder, "other.csv")
            with open(fleet, "wb") as f:
                f.write(excel_csv(FLEET))
            with open(other, "wb") as f:
                f.write(excel_csv(["車台番号,所有者", "2G1FP32K0V2139565,山田"]))
            cases = [  # arguments, the message, the records written
                (["--vin-column", "車台", fleet, other],
                 f"{fleet} has no column '車台' (its header: VIN, 所有者, 備考)", 0),
                (["--vin-column", "4", fleet], f"{fleet} has no column 4 (its first line has 3)", 0),
                (["--vin-column", "1", fleet, other],
                 f"{other} has other columns than {fleet}: decode it in a run of its own", 5),
                (["--vin-column", "", fleet], "--vin-column needs a column's name or its number", 0),
            ]
            for args, message, count in cases:
                with self.subTest(args=args):
                    result = run("--table", TRICKY, "--format", "csv", *args, stdin="")
                    self.assertEqual(result.returncode, 2)
                    self.assertIn(message, result.stderr.decode())
                    self.assertEqual(len(records_of("csv", result.stdout)), count)
            # JSON has no header to share: each table under its own names.
            result = run("--table", TRICKY, "--format", "jsonl", "--vin-column", "2", fleet, other)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(records_of("jsonl", result.stdout)[-1]["input"],
                             {"車台番号": "2G1FP32K0V2139565", "所有者": "山田"})

    def test_a_table_read_as_a_list_says_how_to_name_its_column(self):
        result = run("--table", TRICKY, stdin=excel_csv(FLEET))
        self.assertIn("looks like a sheet (commas or tabs in its first line): name its VIN "
                      "column with --vin-column", result.stderr.decode())

    @unittest.skipIf(EMULATOR, "terminals of another system")
    def test_a_terminal_gets_each_record_as_its_line_is_typed(self):
        import pty
        import select
        pid, terminal = pty.fork()
        if pid == 0:
            os.execv(BATCH, [BATCH, "--table", TRICKY, "--no-header"])

        def shown(seconds):
            out, end = b"", time.monotonic() + seconds
            while time.monotonic() < end and b"-\t1\t2G1FP32K0V2139565\tok" not in out:
                if select.select([terminal], [], [], 0.1)[0]:
                    out += os.read(terminal, 4096)
            return out

        os.write(terminal, b"2G1FP32K0V2139565\n")
        typed = shown(20)
        self.assertIn(b"reading VINs typed here, one a line, until Ctrl-D ('gmvin-batch --help' "
                      b"tells more)", typed)
        self.assertIn(b"-\t1\t2G1FP32K0V2139565\tok", typed)  # input has not ended
        os.write(terminal, b"\x04")  # one Ctrl-D ends it
        _, status = os.waitpid(pid, 0)
        os.close(terminal)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)


class Output(unittest.TestCase):
    def test_an_existing_file_is_replaced_only_by_a_whole_run(self):
        with tempfile.TemporaryDirectory() as folder:
            listed, out = os.path.join(folder, "vins.txt"), os.path.join(folder, "decoded.csv")
            with open(listed, "w") as f:
                f.write("2G1FP32K0V2139565\n")
            with open(out, "w") as f:
                f.write("what was there\n")
            os.chmod(out, 0o640)
            missing = os.path.join(folder, "missing.txt")
            failed = run("--table", TRICKY, "--format", "csv", "-o", out, listed, missing)
            self.assertEqual(failed.returncode, 2)
            self.assertIn(f"{out} is left as it was: the run did not finish",
                          failed.stderr.decode())
            with open(out) as f:
                self.assertEqual(f.read(), "what was there\n")
            self.assertEqual(sorted(os.listdir(folder)), ["decoded.csv", "vins.txt"])  # no leftovers
            done = run("--table", TRICKY, "--format", "csv", "--output", out, listed)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout, b"")
            with open(out, "rb") as f:
                self.assertEqual([r["vin"] for r in records_of("csv", f.read())],
                                 ["2G1FP32K0V2139565"])
            if not EMULATOR:
                self.assertEqual(os.stat(out).st_mode & 0o777, 0o640)  # as the file it replaced
            self.assertEqual(sorted(os.listdir(folder)), ["decoded.csv", "vins.txt"])
            # The input itself may be the output: it is read whole before it is replaced.
            again = run("--table", TRICKY, "--no-header", "-o", listed, listed)
            self.assertEqual(again.returncode, 0, again.stderr)
            with open(listed, "rb") as f:
                self.assertTrue(f.read().startswith(listed.encode() + b"\t1\t2G1FP32K0V2139565\tok"))

    def test_output_places_that_are_not_plain_files(self):
        with tempfile.TemporaryDirectory() as folder:
            cases = [  # where, the status, the message
                (folder, 2, f"cannot write {folder}: Is a directory"),
                (os.path.join(folder, "none", "out.tsv"), 2,
                 f"cannot write {os.path.join(folder, 'none', 'out.tsv')}: No such file or directory"),
            ]
            if not EMULATOR:
                cases.append(("/dev/null", 0, ""))
            for where, status, message in cases:
                with self.subTest(where=where):
                    result = run("--table", TRICKY, "-o", where, stdin="2G1FP32K0V2139565\n")
                    self.assertEqual(result.returncode, status)
                    self.assertIn(message, result.stderr.decode())
            if not EMULATOR:  # a link: the file it points to is replaced, the link stays
                target, link = os.path.join(folder, "real.tsv"), os.path.join(folder, "link.tsv")
                with open(target, "w") as f:
                    f.write("old\n")
                os.symlink("real.tsv", link)
                result = run("--table", TRICKY, "-o", link, stdin="2G1FP32K0V2139565\n")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(os.path.islink(link))
                with open(target, "rb") as f:
                    self.assertTrue(f.read().startswith(b"file\tline\t"))

    @unittest.skipIf(EMULATOR, "signals of another system")
    def test_an_interrupted_run_leaves_the_file(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "decoded.tsv")
            with open(out, "w") as f:
                f.write("what was there\n")
            process = subprocess.Popen([BATCH, "--table", TRICKY, "-o", out],
                                       stdin=subprocess.PIPE, stderr=subprocess.PIPE)
            process.stdin.write(b"2G1FP32K0V2139565\n" * 100000)
            process.stdin.flush()
            deadline = time.monotonic() + 20
            while len(os.listdir(folder)) < 2 and time.monotonic() < deadline:
                time.sleep(0.05)  # until the new file is being written beside the old one
            process.send_signal(signal.SIGINT)
            self.assertEqual(process.wait(timeout=20), -signal.SIGINT)
            process.stdin.close()
            process.stderr.close()
            self.assertEqual(os.listdir(folder), ["decoded.tsv"])
            with open(out) as f:
                self.assertEqual(f.read(), "what was there\n")

    def test_excel_gets_utf8_it_can_tell(self):
        data = excel_csv(FLEET)
        result = run("--table", TRICKY, "--excel", "--vin-column", "VIN", stdin=data)
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stdout.startswith(b"\xef\xbb\xbffile,line,input_VIN,"))
        lines = result.stdout[3:].split(b"\r\n")
        self.assertEqual(lines[-1], b"")
        text = result.stdout[3:].decode("utf-8")
        self.assertIn("山田 太郎", text)
        rows = list(csv.reader(io.StringIO(text, newline="")))
        self.assertEqual(rows[0][:5], ["file", "line", "input_VIN", "所有者", "備考"])
        self.assertEqual(len(rows), 1 + len(FLEET_ROWS))
        unknown = run("--table", TRICKY, "--excel", "--no-header", stdin="2G1FP32K0V2139565\n")
        self.assertTrue(unknown.stdout.startswith(b"\xef\xbb\xbf-,1,"))
        self.assertIn("不明".encode(), unknown.stdout)  # UTF-8, which the mark tells Excel
        for args in (["--format", "tsv"], ["--format", "json"]):
            with self.subTest(args=args):
                wrong = run("--table", TRICKY, "--excel", *args, stdin="")
                self.assertEqual(wrong.returncode, 2)
                self.assertIn(b"--excel writes CSV", wrong.stderr)

    def test_excel_reads_every_cell_as_its_text(self):
        # Texts that Excel would run as a formula or show as another value, in the input's cells
        # and in the table's; beside them texts it shows as they are.
        risky = ['=HYPERLINK("http://example.com","x")', "+81-90-1234-5678", "-2+3", "@SUM(A1)",
                 "00123", "0901234567", "12345678901234567", "2024-01-05", "1-2", "1.50", "3:30",
                 "H31.4.1"]
        plain = ["山田 太郎", "1997", "5.7", "備考, 東京"]
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "risky.ini")
            with open(table, "w", encoding="utf-8") as f:
                f.write(f"[1]\n2={risky[1]}\n[2]\nG={risky[3]}\n[3]\n1={risky[0]}\n"
                        f"[10]\nV={risky[4]}\n[11]\n2=1997\n")
            sheet = io.StringIO(newline="")
            writer = csv.writer(sheet, lineterminator="\r\n")
            writer.writerow(["VIN", "memo"])
            for text in risky + plain:
                writer.writerow(["2G1FP32K0V2139565", text])
            data = sheet.getvalue().encode("utf-8-sig")
            args = ("--table", table, "--vin-column", "VIN")
            _, as_data = parsed("csv", table, "--vin-column", "VIN", stdin=data)
            excel = run(*args, "--excel", stdin=data)
            self.assertEqual(excel.returncode, 0, excel.stderr)
            rows = list(csv.reader(io.StringIO(excel.stdout[3:].decode("utf-8"), newline="")))
            # --format csv: every cell byte for byte what the data says.
            self.assertEqual([r["memo"] for r in as_data], risky + plain)
            self.assertEqual([as_data[0][k] for k in ("country", "manufacturer", "make",
                                                      "model_year")],
                             [risky[1], risky[3], risky[0], risky[4]])
            # --excel: a text Excel would change as the formula that gives it, ="00123"; every
            # other cell as it is; read as Excel reads a formula of text constants, the same cells.
            header, records = rows[0], rows[1:]
            expected = [[r[k] for k in header] for r in as_data]
            for cells, wanted in zip(records, expected):
                for name, cell, text in zip(header, cells, wanted):
                    with self.subTest(column=name, text=text):
                        self.assertEqual(excel_value(cell), text)
                        self.assertEqual(cell.startswith('="'), text in risky)
            if shutil.which("soffice"):  # LibreOffice reads the file as Excel would
                self.assertEqual(libreoffice_cells(excel.stdout, folder), expected)


class CommandLine(unittest.TestCase):
    def test_messages_in_the_users_language(self):
        # A missing input: the message in the user's language, status 2 and the same records in
        # either. On Linux the language is the environment's, whether its locale is installed or
        # not; under Wine the display language.
        japanese = "gmvin-batch: ない.txt を読めません: ファイルまたはフォルダーがありません\n"
        english = "gmvin-batch: cannot read ない.txt: No such file or directory\n"
        if EMULATOR:
            cases = [({"GMVIN_WINE_USER_LOCALE": ""}, japanese), ({}, english)]
        else:
            cases = [({"LC_ALL": "", "LANG": "ja_JP.UTF-8"}, japanese),
                     ({"LC_ALL": "", "LANG": "ja_JP.eucJP"}, japanese),  # not installed
                     ({"LC_ALL": "", "LANG": "en_US.UTF-8", "LANGUAGE": "ja"}, japanese),
                     ({"LC_ALL": "", "LANG": "C"}, english),
                     ({"LC_ALL": "C", "LANG": "ja_JP.UTF-8"}, english),
                     ({}, english)]
        outputs = set()
        for env, message in cases:
            with self.subTest(env=env):
                result = program_run.run([*EMULATOR, BATCH, "--table", TRICKY, "-", "ない.txt"],
                                         input=b"2G1FP32K0V2139565\n", env=dict(os.environ, **env))
                self.assertEqual((result.returncode, result.stderr.decode()), (2, message))
                outputs.add(result.stdout)
                usage = program_run.run([*EMULATOR, BATCH, "--help"], env=dict(os.environ, **env))
                self.assertTrue(usage.stdout.decode().startswith(
                    "使い方: gmvin-batch" if message == japanese else "Usage: gmvin-batch"))
        self.assertEqual(len(outputs), 1)  # the records do not change with the language

    def test_short_forms_and_options_anywhere(self):
        vins = "2G1FP32K0V2139565\n"
        long = run("--table", TRICKY, "--jobs", "2", "--format", "csv", stdin=vins).stdout
        for args in (["-j", "2", "--format", "csv"], ["-j2", "--format=csv"],
                     ["--form", "csv", "--jobs=2"], ["-", "--format", "csv"]):
            with self.subTest(args=args):
                result = run("--table", TRICKY, *args, stdin=vins)
                self.assertEqual((result.returncode, result.stdout), (0, long), result.stderr)
        self.assertEqual(run("-h").stdout, run("--help").stdout)
        self.assertEqual(run("-V").stdout, run("--version").stdout)
        self.assertRegex(run("-V").stdout.decode(), r"^gmvin-batch \d")
        with tempfile.TemporaryDirectory() as folder:
            odd = os.path.join(folder, "-x.txt")
            with open(odd, "w") as f:
                f.write(vins)
            result = run("--table", TRICKY, "--no-header", "--", odd, stdin="")
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_usage_errors_say_what_is_wrong(self):
        cases = [
            (["--bogus"], "unknown option '--bogus'"),
            (["-x"], "unknown option '-x'"),
            (["--table"], "--table needs a value"),
            (["-o"], "-o needs a value"),
            (["--format", "xml"], "unknown format 'xml' (tsv, csv, jsonl, json or text)"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run(*args, stdin="")
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode().splitlines(),
                                 ["gmvin-batch: " + message,
                                  "Try 'gmvin-batch --help' for more information."])

    def test_help_shows_every_option_in_an_example(self):
        text = run("--help").stdout.decode()
        options = set(re.findall(r"^ +(?:-\w, )?(--[\w-]+)", text, re.M))
        examples = text.split("Examples:")[1].split("Exit status:")[0]
        self.assertGreater(len(options), 8)
        for option in options - {"--help", "--version"}:
            short = re.search(r"^ +(-\w), " + option + r"\b", text, re.M)
            used = option in examples or (short and re.search(short.group(1) + r"\b", examples))
            self.assertTrue(used, option + " has no example")

    @unittest.skipIf(EMULATOR or not os.path.exists("/usr/share/bash-completion/bash_completion"),
                     "bash-completion of this system")
    def test_bash_completes_options_formats_and_a_tables_columns(self):
        here = os.path.dirname(os.path.abspath(__file__))
        completion = os.path.join(here, "..", "..", "resources", "completion", "gmvin-batch")
        script = """
source /usr/share/bash-completion/bash_completion
source "$1"; shift
COMP_LINE=$1; COMP_POINT=${#COMP_LINE}
read -ra COMP_WORDS <<< "$COMP_LINE"
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
_gmvin_batch gmvin-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\\n' "${COMPREPLY[@]}"
"""
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "fleet.csv"), "wb") as f:
                f.write(excel_csv(['VIN,"所有者 名",備考', "2G1FP32K0V2139565,山田,x"]))
            with open(os.path.join(folder, "other.csv"), "wb") as f:
                f.write(excel_csv(["車台番号", "2G1FP32K0V2139565"]))
            with open(os.path.join(folder, "t.ini"), "w") as f:
                f.write("[1]\n2=Canada\n")
            cases = [
                ("gmvin-batch --format j", ["jsonl", "json"]),
                ("gmvin-batch --exc", ["--excel"]),
                ("gmvin-batch --ex", ["--excel", "--explain"]),
                ("gmvin-batch --ch", ["--check-table"]),
                ("gmvin-batch --format=c", ["csv"]),
                ("gmvin-batch fleet.csv --vin-column ", ["VIN", "所有者 名", "備考"]),
                # The table and the output are no inputs.
                ("gmvin-batch --table t.ini -o fleet.csv other.csv --vin-column ", ["車台番号"]),
                ("gmvin-batch --vin-column 所", []),  # no table given: no names
            ]
            for line, expected in cases:
                with self.subTest(line=line):
                    result = subprocess.run(["bash", "-c", script, "bash", completion, line],
                                            capture_output=True, cwd=folder, check=True)
                    self.assertEqual([w for w in result.stdout.decode().split("\n") if w],
                                     expected)


class AnyBytes(unittest.TestCase):
    # Lines that are not UTF-8 or hold control characters, for each reason a VIN fails, and what
    # the VIN column shows for them, in an input that its first line beyond ASCII shows is UTF-8.
    CASES = [
        ("テスト".encode(), "テスト", "length"),
        (b"CAF\xc9", "CAF\ufffd", "length"),                                # Latin-1
        (b"\x83e\x83X\x83g", "\ufffde\ufffdX\ufffdg", "length"),            # CP932
        (b"2G1FP32K0V21395\xe3\x81", "2G1FP32K0V21395\ufffd", "characters"),  # a cut character
        (b"2G1FP32K0V213956\xe9", "2G1FP32K0V213956\ufffd", "characters"),
        (b"2G1FP32K0V213956\x00", "2G1FP32K0V213956\u2400", "characters"),  # NUL
        (b"2G1FP32\rK0V2139565", "2G1FP32\u240dK0V2139565", "length"),      # CR inside
        (b"2G1FP3\t2K0V213956", "2G1FP3\u24092K0V213956", "characters"),    # tab inside
        (b"2G1FP32K0V213956\x1b", "2G1FP32K0V213956\u241b", "characters"),  # ESC
        (b"\t2G1FP32K1V2139565\r", "2G1FP32K1V2139565", "check digit, expected 0"),
        (b"\xef\xbb\xbf2G1FP32K0V2139565", "\ufeff2G1FP32K0V2139565", "length"),  # a BOM inside
    ]

    def test_every_format_stays_valid(self):
        data = b"".join(line + b"\n" for line, _, _ in self.CASES)
        for jobs in ("1", "3"):
            for fmt in ("tsv", "csv", "jsonl", "json", "text"):
                with self.subTest(fmt=fmt, jobs=jobs):
                    result = run("--table", TRICKY, "--format", fmt, "--jobs", jobs, stdin=data)
                    self.assertEqual(result.returncode, 1)
                    records = records_of(fmt, result.stdout)
                    self.assertEqual(len(records), len(self.CASES))
                    for record, (_, vin, reason) in zip(records, self.CASES):
                        if fmt == "text":
                            self.assertEqual(record[0], "VIN(17digit):" + vin)
                            self.assertEqual(record[1], "INVALID: " + reason)
                        else:
                            self.assertEqual(record["vin"], vin)
                            self.assertEqual(record["reason"], reason)

    def test_line_cap_keeps_whole_characters(self):
        line = "字".encode() * 2000  # 6000 bytes; the cap of 4096 falls inside a character
        result = run("--table", TRICKY, "--format", "jsonl", stdin=line + b"\n")
        record = json.loads(result.stdout)
        self.assertEqual(record["vin"], "字" * 1365)
        self.assertEqual(record["reason"], "length")


class Jobs(unittest.TestCase):
    def test_any_number_of_jobs_gives_the_same_bytes(self):
        data = mixed_lines(30000)  # some 30 chunks a run for any number of jobs
        vins = sum(1 for line in data.split(b"\n")[:-1] if line.strip(b" \t\r"))
        with tempfile.TemporaryDirectory() as folder:
            listed = os.path.join(folder, "vins.txt")
            with open(listed, "wb") as f:
                f.write(data)
            for fmt in ("tsv", "csv", "jsonl", "json", "text"):
                for inputs, jobs in (([], "8"), ([listed, "-"], "3")):
                    with self.subTest(fmt=fmt, inputs=len(inputs)):
                        one = run("--table", TRICKY, "--format", fmt, "--jobs", "1", *inputs,
                                  stdin=data)
                        self.assertEqual(one.returncode, 1)
                        records = records_of(fmt, one.stdout)  # parses
                        self.assertEqual(len(records), vins * max(1, len(inputs)))
                        if fmt == "jsonl" and inputs:
                            both = records
                        many = run("--table", TRICKY, "--format", fmt, "--jobs=" + jobs, *inputs,
                                   stdin=data)
                        self.assertEqual(many.returncode, 1)
                        self.assertTrue(many.stdout == one.stdout, f"--jobs {jobs} differs")
            # Two inputs: the records of the second follow those of the first, lines counted anew.
            half = len(both) // 2
            self.assertEqual([r["file"] for r in both[half - 1:half + 1]], [listed, "-"])
            self.assertEqual([r["line"] for r in both[:3]], [r["line"] for r in both[half:half + 3]])

    @unittest.skipIf(EMULATOR, "signals and pipes of another system")
    def test_closed_pipe_ends_quietly(self):
        with tempfile.TemporaryFile() as data:
            data.write(mixed_lines(20000) * 10)
            for ignore in (False, True):  # killed by SIGPIPE, or told by the write that failed
                for jobs in ("1", "8"):
                    with self.subTest(ignore_sigpipe=ignore, jobs=jobs):
                        data.seek(0)
                        process = subprocess.Popen(
                            [BATCH, "--table", TRICKY, "--jobs", jobs], stdin=data,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=(lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
                            if ignore else None)
                        self.assertEqual(len(process.stdout.read(1000)), 1000)
                        process.stdout.close()
                        # 141 as the README promises: the program's own status when SIGPIPE is
                        # ignored, the shell's for a program that SIGPIPE ended otherwise.
                        self.assertIn(process.wait(timeout=60),
                                      (141,) if ignore else (141, -signal.SIGPIPE))
                        self.assertEqual(process.stderr.read(), b"")
                        process.stderr.close()

    def test_unreadable_input_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            listed = os.path.join(folder, "vins.txt")
            with open(listed, "w") as f:
                f.write("2G1FP32K0V2139565\n")
            missing = os.path.join(folder, "missing.txt")
            for jobs in ("1", "8"):
                # Each with its reason; Windows cannot open a folder as a file at all.
                for bad, message in ((missing, f"cannot read {missing}: No such file or directory"),
                                     (folder, f"cannot read {folder}: " +
                                      ("Permission denied" if EMULATOR else "Is a directory"))):
                    with self.subTest(jobs=jobs, input=bad):
                        result = run("--table", TRICKY, "--jobs", jobs, "--no-header", bad, listed)
                        self.assertEqual(result.returncode, 2)
                        self.assertIn(message, result.stderr.decode())
                        self.assertTrue(result.stdout.startswith(
                            listed.encode() + b"\t1\t2G1FP32K0V2139565\tok"))

    @unittest.skipIf(EMULATOR, "terminals of another system")
    def test_progress_on_a_terminal_counts_every_job(self):
        import pty
        controller, terminal = pty.openpty()
        with tempfile.TemporaryFile() as data:
            data.write(b"2G1FP32K0V2139565\n" * 2100000)
            data.seek(0)
            result = subprocess.run([BATCH, "--table", TRICKY, "--jobs", "8"], stdin=data,
                                    stdout=subprocess.DEVNULL, stderr=terminal)
        os.close(terminal)
        shown = b""
        while True:
            try:
                piece = os.read(controller, 4096)
            except OSError:
                break
            if not piece:
                break
            shown += piece
        os.close(controller)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(shown.replace(b"\r\n", b"\n"),
                         b"\rgmvin-batch: 1000000 VINs\rgmvin-batch: 2000000 VINs\n")

    @unittest.skipIf(EMULATOR or not os.path.exists("/dev/full"), "needs /dev/full")
    def test_output_that_cannot_be_written_is_reported(self):
        for jobs in ("1", "8"):
            with self.subTest(jobs=jobs), open("/dev/full", "wb") as full:
                result = subprocess.run([BATCH, "--table", TRICKY, "--jobs", jobs],
                                        input=mixed_lines(5000), stdout=full,
                                        stderr=subprocess.PIPE)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr,
                                 b"gmvin-batch: cannot write the output: No space left on device\n")
        result = subprocess.run([BATCH, "--table", TRICKY, "-o", "/dev/full"],
                                input=mixed_lines(5000), capture_output=True)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr,
                         b"gmvin-batch: cannot write /dev/full: No space left on device\n")

    def test_jobs_must_be_a_number(self):
        for value in ("0", "-1", "x", "", "2.5"):
            with self.subTest(value=value):
                result = run("--jobs", value, stdin="")
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"--jobs", result.stderr)
        self.assertEqual(run("--table", TRICKY, "--jobs", "100000").returncode, 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
