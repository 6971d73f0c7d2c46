#!/usr/bin/env python3
"""gmvin-batch's engine through the real program: tables it refuses and why, and threads that
cannot be started.

Usage: engine_test.py GMVIN_BATCH SHIPPED_TABLE
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import program_run  # noqa: E402

program_run.speak_english()

BATCH, SHIPPED = sys.argv[1:3]
# The program that runs BATCH when it is built for another system (Wine for Windows builds).
EMULATOR = [os.environ["GMVIN_EMULATOR"]] if os.environ.get("GMVIN_EMULATOR") else []
SANITIZED = os.environ.get("GMVIN_SANITIZED") == "1"
VIN = b"2G1FP32K0V2139565\n"


def run(*args, stdin=VIN, preexec_fn=None):
    return program_run.run([*EMULATOR, BATCH, *args], input=stdin, preexec_fn=preexec_fn,
                           timeout=120)


def records(output):
    """The TSV records of `output` as dictionaries by column name."""
    header, *rows = output.decode().splitlines()
    return [dict(zip(header.split("\t"), row.split("\t"))) for row in rows]


def as_nobody():
    """A way to run a command without root's power to read any file, or None."""
    if not hasattr(os, "geteuid"):
        return None
    if os.geteuid() != 0:
        return []
    setpriv = shutil.which("setpriv")
    return [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"] if setpriv else None


class Tables(unittest.TestCase):
    def test_what_cannot_be_a_table_is_refused_with_its_reason(self):
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o755)
            missing = os.path.join(folder, "none.ini")
            cases = [
                (missing, f"no decode table at {missing} (Iniファイルがありません)"),
                (folder, f"cannot read table {folder}: Is a directory"),
            ]
            if not EMULATOR:
                loop = os.path.join(folder, "loop.ini")
                os.symlink(loop, loop)
                cases.append((loop, f"cannot read table {loop}: Too many levels of symbolic links"))
                fifo = os.path.join(folder, "fifo.ini")
                os.mkfifo(fifo)
                cases.append((fifo, f"cannot read table {fifo}: not a regular file"))
                cases.append(("/dev/null", "cannot read table /dev/null: not a regular file"))
                sock = os.path.join(folder, "socket.ini")
                server = socket.socket(socket.AF_UNIX)
                self.addCleanup(server.close)
                server.bind(sock)
                cases.append((sock, f"cannot read table {sock}: No such device or address"))
                through = os.path.join(folder, "plain.txt")
                with open(through, "w") as f:
                    f.write("[10]\nV=1997\n")
                cases.append((through + "/x.ini",
                              f"cannot read table {through}/x.ini: Not a directory"))
            for table, message in cases:
                with self.subTest(table=table):
                    result = run("--table", table)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, b"")
                    self.assertEqual(result.stderr.decode().replace("\\", "/"),
                                     f"gmvin-batch: {message}\n".replace("\\", "/"))

    @unittest.skipIf(EMULATOR, "file permissions of another system")
    def test_a_table_without_permission_to_read_is_refused(self):
        prefix = as_nobody()
        if prefix is None:
            self.skipTest("no way to drop root's permissions here")
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o755)
            table = os.path.join(folder, "locked.ini")
            shutil.copy(SHIPPED, table)
            os.chmod(table, 0)
            batch = os.path.join(folder, "gmvin-batch")
            shutil.copy(BATCH, batch)
            os.chmod(batch, 0o755)
            result = subprocess.run([*prefix, batch, "--table", table], input=VIN,
                                    capture_output=True, timeout=60)
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertEqual(result.stderr.decode(),
                             f"gmvin-batch: cannot read table {table}: Permission denied\n")

    def test_a_table_without_a_section_decodes_with_a_warning(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in (("empty.ini", b""), ("no-section.ini", b"V=1997\n; only keys\n"),
                               ("ctrl-z.ini", b"\x1a")):
                with self.subTest(table=name):
                    table = os.path.join(folder, name)
                    with open(table, "wb") as f:
                        f.write(text)
                    result = run("--table", table)
                    self.assertEqual(result.returncode, 0)
                    self.assertEqual(result.stderr.decode().replace("\\", "/"),
                                     f"gmvin-batch: warning: table {table} has no section; "
                                     "every field shows 不明\n".replace("\\", "/"))
                    [record] = records(result.stdout)
                    self.assertEqual((record["vin"], record["status"]), ("2G1FP32K0V2139565", "ok"))
                    # Every looked-up field; not the sequential number.
                    self.assertEqual(list(record.values()).count("不明"), 14)
                    self.assertEqual(record["sequential_number"], "139565")
            # A section, even an empty one, is a table: no warning.
            table = os.path.join(folder, "one-section.ini")
            with open(table, "wb") as f:
                f.write(b"[10]\n")
            self.assertEqual(run("--table", table).stderr, b"")


class Threads(unittest.TestCase):
    @unittest.skipIf(EMULATOR or SANITIZED or not hasattr(os, "fork"),
                     "needs a POSIX address-space limit, which sanitizers do not bear")
    def test_threads_that_cannot_be_started_stop_the_run(self):
        import resource

        def small_address_space():
            resource.setrlimit(resource.RLIMIT_AS, (200 << 20, 200 << 20))

        # Which thread fails first, and how, is a race: a run that aborted (a failure handled with
        # an allocation, a thread left unjoined) came in some 7 of 100, so it is tried 20 times.
        for attempt in range(20):
            with self.subTest(attempt=attempt):
                result = run("--table", SHIPPED, "--jobs", "64", stdin=VIN * 100000,
                             preexec_fn=small_address_space)
                self.assertEqual(result.returncode, 2, result.stderr)
                # Whichever comes first: a thread that cannot get its stack, or one that started
                # and then cannot get memory.
                self.assertIn(result.stderr.decode(), (
                    "gmvin-batch: stopped: cannot start a thread: Resource temporarily unavailable\n",
                    "gmvin-batch: stopped: cannot start a thread: not enough memory\n",
                    "gmvin-batch: stopped: decoding failed: not enough memory\n",
                    "gmvin-batch: stopped: reading failed: not enough memory\n"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
