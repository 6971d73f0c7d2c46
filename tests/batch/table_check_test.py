#!/usr/bin/env python3
"""gmvin-batch --check-table and --explain on the real program: the findings of hand-broken
tables on their lines, in every encoding and with either line end; the shipped table clean; the
entries --explain names hold the texts of the fields.

Usage: table_check_test.py GMVIN_BATCH SHIPPED_TABLE BROKEN_TABLES_FOLDER
"""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import program_run  # noqa: E402

program_run.speak_english()

BATCH, SHIPPED, BROKEN = sys.argv[1:4]
EMULATOR = [os.environ["GMVIN_EMULATOR"]] if os.environ.get("GMVIN_EMULATOR") else []

# The lines of the broken tables (tests/vin/fixtures/broken/make_broken_tables.py) that have a
# finding; the Shift-JIS one has line 40 in UTF-8 besides.
BROKEN_LINES = [2, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 25, 26, 27, 29, 31, 32, 35,
                37, 38, 39]
ENCODINGS = {"broken-utf8.ini": "utf-8", "broken-utf8-bom.ini": "utf-8-sig",
             "broken-utf16le.ini": "utf-16-le", "broken-utf16be.ini": "utf-16-be",
             "broken-cp932.ini": None}


def run(*args, stdin=b"", env=None):
    return program_run.run([*EMULATOR, BATCH, *args], input=stdin, env=env)


def japanese():
    env = {k: v for k, v in os.environ.items()
           if k not in ("LC_ALL", "LANGUAGE", "LC_MESSAGES", "GMVIN_WINE_USER_LOCALE")}
    env["LANG"] = "ja_JP.UTF-8"
    return env


def crlf(data, name):
    """The bytes of a fixture with CR LF line ends."""
    if "utf16le" in name:
        return data.replace(b"\n\x00", b"\r\x00\n\x00")
    if "utf16be" in name:
        return data.replace(b"\x00\n", b"\x00\r\x00\n")
    return data.replace(b"\n", b"\r\n")


class CheckTable(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def findings(self, path, env=None):
        result = run("--check-table", "--table", path, env=env)
        lines = result.stdout.decode("utf-8").splitlines()
        return result, lines

    def test_a_broken_table_gets_its_findings_on_their_lines(self):
        for name in ENCODINGS:
            for ending in ("LF", "CR LF"):
                with self.subTest(table=name, ending=ending):
                    with open(os.path.join(BROKEN, name), "rb") as f:
                        data = f.read()
                    path = os.path.join(self.folder, name)
                    with open(path, "wb") as f:
                        f.write(data if ending == "LF" else crlf(data, name))
                    result, lines = self.findings(path)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    expected = BROKEN_LINES + ([40] if "cp932" in name else [])
                    numbers = []
                    for line in lines:
                        match = re.match(re.escape(path) + r":(\d+): (.+)$", line)
                        self.assertIsNotNone(match, line)
                        numbers.append(int(match.group(1)))
                    self.assertEqual(numbers, expected)
                    self.assertIn(f"{path}:6: key \"2\" already stands on line 5 of section [1]: "
                                  "this one is never used (the first one counts)", lines)
                    self.assertIn(f"{path}:21: section [1] already stands on line 3: this second "
                                  "one is never read", lines)
                    self.assertIn(f"{path}:19: section [4 5] is not one the program reads: is "
                                  "[45] meant? It is never read", lines)
                    self.assertIn(f"{path}:16: this line has no \"=\" and is no section header: "
                                  "it is ignored", lines)
                    self.assertIn(f"gmvin-batch: table {path}: {len(expected)} findings",
                                  result.stderr.decode("utf-8"))
                    if "cp932" in name:
                        self.assertEqual(lines[-1], f"{path}:40: this line is in UTF-8, the file "
                                         "in Shift-JIS (CP932): its Japanese shows as garbage")

    def test_the_findings_in_japanese(self):
        path = os.path.join(BROKEN, "broken-cp932.ini")
        result, lines = self.findings(path, env=japanese())
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"{path}:6: キー「2」はセクション [1] の 5 行目に既にあります: この行は"
                      "使われません(先の行が使われます)", lines)
        self.assertIn(f"{path}:40: この行は UTF-8 ですが、ファイルは Shift-JIS(CP932)です: "
                      "日本語が文字化けします", lines)

    def test_a_hand_broken_copy_of_the_shipped_table_gets_exactly_its_findings(self):
        # The shipped table as old Notepad saves it (Shift-JIS, CR LF), edited by hand: each edit
        # below is a line put in before the line that `where` finds (None: at the end), with the
        # finding it must get. What the unedited copy gets (if anything) stays, on its new lines.
        with open(SHIPPED, encoding="utf-8") as f:
            lines = f.read().split("\n")
        if lines[-1] == "":
            lines.pop()

        def header(name):
            return lines.index(f"[{name}]")

        def first_entry(name):
            return header(name) + 1 + next(i for i, line in enumerate(lines[header(name) + 1:])
                                           if "=" in line and not line.startswith(";"))

        key_8_2 = lines[first_entry("8_2")].split("=")[0]
        edits = [  # (index of the line it goes before, text, what the message says)
            (header("8_3"), f"{key_8_2}=a correction added at the end", "already stands"),
            (header("45"), "[4 5]", "is [45] meant?"),
            (header("45"), "FP=Camaro", None),  # in [4 5]: never read, said once above
            (first_entry("3"), "I=Isuzu", "a letter no VIN has"),
            (first_entry("6"), "Sedan 4D", "has no \"=\""),
            (first_entry("10"), "V@199=1997", "is no model year"),
            (first_entry("11"), "UTF8", "is in UTF-8, the file in Shift-JIS"),
            (len(lines), "[11]", "this second one is never read"),
            (len(lines), "B=Baltimore", None),
        ]
        edited, origin = [], []  # the lines of the edited copy; the index each had, or None
        for i in range(len(lines) + 1):
            for before, text, _ in edits:
                if before == i:
                    edited.append(text)
                    origin.append(None)
            if i < len(lines):
                edited.append(lines[i])
                origin.append(i)
        data = b"".join(("; 組立工場のメモ".encode("utf-8") if line == "UTF8"
                         else line.encode("cp932", errors="replace")) + b"\r\n" for line in edited)
        base = b"".join(line.encode("cp932", errors="replace") + b"\r\n" for line in lines)
        path = os.path.join(self.folder, "gmvin.ini")
        with open(path, "wb") as f:
            f.write(base)
        _, before = self.findings(path)
        number = re.compile(re.escape(path) + r":(\d+): (.+)$")
        new_line = {i: n + 1 for n, i in enumerate(origin) if i is not None}
        expected = {new_line[int(number.match(f).group(1)) - 1]: number.match(f).group(2)
                    for f in before}
        with open(path, "wb") as f:
            f.write(data)
        result, after = self.findings(path)
        self.assertEqual(result.returncode, 1)
        found = {}
        for f in after:
            match = number.match(f)
            self.assertIsNotNone(match, f)
            found[int(match.group(1))] = match.group(2)
        for n, text in enumerate(edited, 1):
            says = next((w for _, t, w in edits if t == text), None)
            if origin[n - 1] is None and says:
                self.assertIn(n, found, (n, text))
                self.assertIn(says, found.pop(n), (n, text))
        self.assertEqual(found, expected)

    def test_the_shipped_table_is_clean(self):
        result, lines = self.findings(SHIPPED)
        self.assertEqual(lines, [])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("nothing found", result.stderr.decode("utf-8"))

    def test_a_table_that_cannot_be_read_is_status_2(self):
        missing = os.path.join(self.folder, "none.ini")
        result, lines = self.findings(missing)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(lines, [])
        self.assertIn("no decode table at", result.stderr.decode("utf-8"))
        # A VIN file beside --check-table is a usage error.
        self.assertEqual(run("--check-table", "vins.txt").returncode, 2)

    def test_the_findings_go_to_the_file_of_o(self):
        path = os.path.join(BROKEN, "broken-utf8.ini")
        out = os.path.join(self.folder, "findings.txt")
        result = run("--check-table", "--table", path, "-o", out)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        with open(out, encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), len(BROKEN_LINES))


class Explain(unittest.TestCase):
    def table_lines(self, path):
        with open(path, encoding="utf-8") as f:
            return [""] + f.read().split("\n")

    def check_record(self, record, table):
        """Every entry named holds its field's text (several joined as the decoder joins them)."""
        explain = record["explain"]
        self.assertNotIn("vin", explain)
        self.assertNotIn("sequential_number", explain)
        for field, answer in explain.items():
            answers = answer if isinstance(answer, list) else [answer]
            texts = []
            for a in answers:
                key, _, value = table[a["line"]].partition("=")
                self.assertEqual(key.strip(), a["key"], (field, a))
                texts.append(value.strip())
            if field == "car_line_or_gvwr_brake_chassis" and record["system"] == "truck":
                for a, text in zip(answers, texts):
                    line = ["4_1", "4_2", "5"].index(a["section"])
                    self.assertEqual(record[field].split("\n")[line], text, field)
            else:
                self.assertEqual(record[field], " / ".join(texts), field)

    def test_the_sample_vin_names_the_entries_that_answered(self):
        table = self.table_lines(SHIPPED)
        vins = b"2G1FP32K0V2139565\n1GCEC14V2YZ250338\n2G1FP32K1V2139565\n"
        for form in ("jsonl", "json"):
            with self.subTest(format=form):
                result = run("--table", SHIPPED, "--format", form, "--explain", stdin=vins)
                self.assertEqual(result.returncode, 1)  # the third fails its check
                out = result.stdout.decode("utf-8")
                records = (json.loads(out) if form == "json"
                           else [json.loads(line) for line in out.splitlines()])
                car, truck, failed = records
                self.assertEqual(car["explain"]["country"]["section"], "1")
                self.assertEqual(car["explain"]["engine_rpo"]["section"], "8_1")
                self.assertTrue(car["explain"]["engine_rpo"]["key"].upper().startswith("K"))
                self.assertEqual(len(car["explain"]), 14)
                self.check_record(car, table)
                self.check_record(truck, table)
                self.assertNotIn("explain", failed)

    def test_lines_are_physical_lines_in_any_encoding(self):
        text = ("; 表\r\n\r\n[1]\r\n2=カナダ\r\n[10]\r\n; 年式\r\nV=1997 年\r\n")
        folder = tempfile.mkdtemp()
        try:
            for encoding in ("cp932", "utf-16"):
                path = os.path.join(folder, "t.ini")
                with open(path, "wb") as f:
                    f.write(text.encode(encoding))
                result = run("--table", path, "--format", "jsonl", "--explain",
                             stdin=b"2G1FP32K0V2139565\n")
                record = json.loads(result.stdout)
                self.assertEqual(record["explain"], {
                    "country": {"section": "1", "key": "2", "line": 4},
                    "model_year": {"section": "10", "key": "V", "line": 7}}, encoding)
        finally:
            shutil.rmtree(folder)

    def test_explain_is_for_json_only_and_never_there_unasked(self):
        self.assertEqual(run("--table", SHIPPED, "--explain", stdin=b"2G1FP32K0V2139565\n")
                         .returncode, 2)
        result = run("--table", SHIPPED, "--format", "jsonl", stdin=b"2G1FP32K0V2139565\n")
        self.assertNotIn("explain", json.loads(result.stdout))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
