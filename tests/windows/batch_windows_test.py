#!/usr/bin/env python3
"""gmvin-batch.exe under Wine: what differs on Windows.

Usage: batch_windows_test.py EMULATOR GMVIN_BATCH_EXE SHIPPED_TABLE [--console SCREENSHOT]
With --console, only the console window of its own (on a display of its own, so that the test
must run alone); without, everything else.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import program_run  # noqa: E402
import wine_desktop  # noqa: E402

EMULATOR, BATCH, SHIPPED = sys.argv[1:4]
CONSOLE = sys.argv[4:5] == ["--console"]
SCREENSHOT = sys.argv[5] if CONSOLE else None
CAR = "2G1FP32K0V2139565"


def run(program, *args, stdin=CAR + "\n", cwd=None):
    return program_run.run([EMULATOR, program, *args], input=stdin.encode(), cwd=cwd, timeout=120)


def column(result, name):
    """The column `name` of the first record of a TSV output."""
    lines = result.stdout.decode("utf-8").split("\n")
    header = lines[0].split("\t")
    return lines[1].split("\t")[header.index(name)]


class BatchOnWindows(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="gmvin-batch-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_output_bytes_are_not_translated(self):
        result = run(BATCH, "--table", SHIPPED, "--format", "text")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.count(b"\r\n"), 16)
        self.assertNotIn(b"\r\r\n", result.stdout)
        tsv = run(BATCH, "--table", SHIPPED, stdin=CAR + "\r\n" + CAR + "\n")
        self.assertEqual(tsv.stdout.count(b"\n"), 3)
        self.assertEqual(tsv.stdout.count(b"\r"), 0)

    def test_standard_input_is_read_past_ctrl_z(self):
        result = run(BATCH, "--table", SHIPPED, "--no-header", stdin=CAR + "\n\x1a\n" + CAR + "\n")
        vins = [r.split("\t")[2] for r in result.stdout.decode("utf-8").split("\n")[:-1]]
        # Three records: the Ctrl+Z line is one (whatever its output shows it as) and ends nothing.
        self.assertEqual(len(vins), 3)
        self.assertEqual([vins[0], vins[2]], [CAR, CAR])

    def test_default_table_lies_beside_the_program(self):
        # Wine reports the program's path with "\" as Windows does.
        program = os.path.join(self.folder, "gmvin-batch.exe")
        shutil.copy(BATCH, program)
        with open(SHIPPED, "rb") as f:
            table = f.read()
        with open(os.path.join(self.folder, "gmvin.ini"), "wb") as f:
            f.write(table)
        result = run(program, cwd="/")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(column(result, "country"), "Canada")

    def test_japanese_table_path(self):
        folder = os.path.join(self.folder, "デコード表")
        os.mkdir(folder)
        table = os.path.join(folder, "車台番号.ini")
        shutil.copy(SHIPPED, table)
        listed = os.path.join(folder, "一覧.txt")
        with open(listed, "w") as f:
            f.write(CAR + "\n")
        result = run(BATCH, "--table", table, listed, stdin="")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(column(result, "country"), "Canada")

    def test_lists_from_powershell_and_excel(self):
        # PowerShell 5.1's "> vins.txt" writes UTF-16 LE with a byte-order mark and CR LF.
        listed = os.path.join(self.folder, "vins.txt")
        with open(listed, "wb") as f:
            f.write(("VIN\r\n" + CAR + "\r\n").encode("utf-16"))
        result = run(BATCH, "--table", SHIPPED, listed, stdin="")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((column(result, "line"), column(result, "vin")), ("2", CAR))
        # Excel's "CSV (カンマ区切り)" is CP932; the column named in Japanese on the command line.
        fleet = os.path.join(self.folder, "車両一覧.csv")
        with open(fleet, "wb") as f:
            f.write("車台番号,所有者\r\n{},山田 太郎\r\n".format(CAR).encode("cp932"))
        result = run(BATCH, "--table", SHIPPED, "--vin-column", "車台番号", fleet, stdin="")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((column(result, "所有者"), column(result, "country")), ("山田 太郎", "Canada"))

    def test_messages_are_readable(self):
        missing = os.path.join(self.folder, "ない.ini")
        result = run(BATCH, "--table", missing)
        self.assertEqual(result.returncode, 2)
        message = result.stderr.decode("utf-8")  # not code page 932, not mangled
        # In Japanese, the display language of this Windows (tests/windows/wine-run).
        self.assertTrue(message.startswith("gmvin-batch: "), message)
        self.assertTrue(message.endswith("ない.ini にデコード表がありません"
                                         "(Iniファイルがありません)\n"), message)

    def test_a_lone_lead_byte_keeps_the_next_line(self):
        # A CP932 table whose V entry ends in a lead byte with no trail byte.
        table = os.path.join(self.folder, "lead.ini")
        with open(table, "wb") as f:
            f.write(b"[10]\nV=\x83\nW=1998\n")
        result = run(BATCH, "--table", table, stdin="2G1FP32K9W2139565\n2G1FP32K0V2139565\n")
        lines = result.stdout.decode("utf-8").split("\n")
        header = lines[0].split("\t")
        years = [line.split("\t")[header.index("model_year")] for line in lines[1:3]]
        self.assertEqual(years, ["1998", "\ufffd"])


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class StartedFromExplorer(unittest.TestCase):
    """Explorer gives a console program a console window of its own, which closes as soon as the
    program ends; wineconsole starts one the same way, on a private Xvfb display."""

    def setUp(self):
        self.xvfb = None
        self.folder = tempfile.mkdtemp(prefix="gmvin-batch-")

    def tearDown(self):
        self.stopDisplay()
        shutil.rmtree(self.folder)

    def startDisplay(self):
        self.xvfb = wine_desktop.Display((1024, 640))
        self.env = self.xvfb.env

    def stopDisplay(self):
        if self.xvfb:
            self.xvfb.stop()
            self.xvfb = None

    def console(self, *args):
        """Starts gmvin-batch.exe in a console of its own, in a Wine desktop of its own on a
        private display; answers the program. Now and then Wine's desktop cannot reach a new
        display (the desktop of an earlier test holds on to its own): then it starts anew, on
        another display, as the window tests do."""
        programs = []

        def start():
            self.stopDisplay()
            self.startDisplay()
            programs.append(subprocess.Popen([EMULATOR, "wineconsole", BATCH, *args],
                                             env=dict(self.env, GMVIN_WINE_DESKTOP="1024x640"),
                                             stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))
            wine_desktop.wait_for_desktop(self.env, programs[-1])
            return programs[-1]

        def stop():
            programs[-1].kill()
            programs[-1].wait()

        try:
            return wine_desktop.start_with_retries(start, stop)
        except RuntimeError as failure:
            self.fail("no Wine desktop in three attempts: %s" % failure)

    def test_it_says_how_to_use_it_and_waits_for_a_key(self):
        with open(os.path.join(self.folder, "vins.txt"), "w") as f:
            f.write(CAR + "\n")
        for args in ([], ["--table", SHIPPED, os.path.join(self.folder, "vins.txt")]):
            with self.subTest(args=args):
                program = self.console(*args)
                try:
                    time.sleep(5)  # time to have shown its text and, were it not waiting, ended
                    self.assertIsNone(program.poll(), "the window closed before a key was pressed")
                    if SCREENSHOT and not args:
                        subprocess.run(["import", "-window", "root", SCREENSHOT], env=self.env)
                    # The console is the desktop's one window: it has the keyboard.
                    subprocess.run(["xdotool", "key", "space"], env=self.env)
                    program.wait(timeout=60)  # the desktop's status: the program has ended
                finally:
                    program.kill()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "StartedFromExplorer" if CONSOLE else "BatchOnWindows"],
                  verbosity=2)
