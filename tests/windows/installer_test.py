#!/usr/bin/env python3
"""The Windows installer under Wine with a Japanese profile, as its user meets it.

Usage: installer_test.py WINE_RUN SETUP_EXE WINDOWPROBE_EXE

- It installs silently with no folder given: into the user's own programs folder
  (%LOCALAPPDATA%\\Programs\\gmvin), asking for no administrator rights, with the Start-menu
  entry in the user's menu under the Japanese name and the uninstall entry in the user's part
  of the registry.
- The user edits gmvin.ini there, as a file of their own (Shift-JIS and CR LF, as Notepad
  writes it), and the installed gmvin.exe shows the edit at the next Enter.
- An upgrade replaces an untouched table of an earlier version, keeps an edited one and puts
  the new table beside it as gmvin.ini.new.
- The uninstaller removes the programs, the entries and an untouched table; an edited table
  stays.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import program_run  # noqa: E402
import wine_desktop  # noqa: E402

WINE_RUN, SETUP, PROBE = sys.argv[1:4]
del sys.argv[1:4]
NAME_JA = "Quendrax VIN デコーダー"
SAMPLE = "2G1FP32K0V2139565"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\gmvin"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def wine(*args, timeout=180, **kwargs):
    return program_run.run([WINE_RUN, *args], timeout=timeout, **kwargs)


def settle():
    """Waits until Wine's processes have ended and the registry is written to its files."""
    subprocess.run(["wineserver", "--wait"], timeout=120)


def unix_path(windows):
    return wine("winepath", "-u", windows).stdout.decode().strip()


def windows_folder(variable):
    text = wine("cmd", "/c", "echo %" + variable + "%").stdout.decode("utf-8", "replace")
    return unix_path(text.strip())


def registry(hive_file, key):
    """The values of `key` in one of Wine's registry files, or None when the key is missing."""
    with open(hive_file, encoding="utf-8", errors="replace") as f:
        text = f.read()
    header = "[" + key.replace("\\", "\\\\") + "]"
    start = text.find("\n" + header)
    if start < 0:
        return None
    values = {}
    for line in text[start + 1:].splitlines()[1:]:
        if not line.strip():
            break
        match = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)', line)
        if not match:
            continue
        name, value = match.group(1), match.group(2)
        if value.startswith("dword:"):
            values[name] = int(value[6:], 16)
        elif value.startswith('"'):
            # Wine writes characters beyond ASCII as \xNNNN.
            values[name] = re.sub(r"\\x([0-9a-fA-F]{1,4})|\\(.)",
                                  lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2),
                                  value[1:-1])
    return values


def current_table():
    with open(os.path.join(SOURCE, "data", "gmvin.ini"), "rb") as f:
        return f.read()


def shipped_tables():
    """Every earlier version of the table in the repository's history, newest first."""
    log = subprocess.run(["git", "-C", SOURCE, "log", "--format=%H", "--", "data/gmvin.ini"],
                         capture_output=True, text=True)
    tables = []
    for commit in log.stdout.split():
        blob = subprocess.run(["git", "-C", SOURCE, "cat-file", "blob", commit + ":data/gmvin.ini"],
                              capture_output=True)
        if blob.returncode == 0:
            tables.append(blob.stdout)
    return tables


class Window:
    """The installed gmvin.exe in a Wine desktop on a private Xvfb display."""

    started = 0

    def __init__(self, program):
        # A desktop of its own for every start, so that a start that failed leaves nothing
        # in the way of the next.
        Window.started += 1
        self.desktop = "/desktop=gmvin-installer-%d-%d,1024x640" % (os.getpid(), Window.started)
        self.xvfb = wine_desktop.Display((1024, 640))
        self.env = self.xvfb.env
        self.program = subprocess.Popen([WINE_RUN, "explorer", self.desktop, program],
                                        env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.wait_for_window()
        except BaseException:
            self.close()
            raise

    def wait_for_window(self):
        found = wine_desktop.wait_for_desktop(self.env, self.program, timeout=60)
        for _ in range(240):
            if self.texts() is not None:
                break
            time.sleep(0.5)
        else:
            raise RuntimeError("the window did not appear")
        subprocess.run(["xdotool", "windowfocus", found], env=self.env)
        time.sleep(1)

    @staticmethod
    def start(program):
        """Now and then the Wine desktop cannot reach a new X display ("no driver could be
        loaded"): the window is started anew, on another display, up to three times."""
        return wine_desktop.start_with_retries(lambda: Window(program), lambda: None)

    def probe(self, *args):
        # Pipes, not files: what explorer starts in the desktop writes nothing to a file given it.
        return subprocess.run([WINE_RUN, "explorer", self.desktop, PROBE, *args],
                              capture_output=True, timeout=60, env=self.env)

    def texts(self):
        """The texts of the window's controls, or None while there is no window."""
        result = self.probe("window")
        if not result.stdout:
            return None
        return [c["text"] for c in json.loads(result.stdout.decode("utf-8"))["controls"]]

    def keys(self, *args):
        subprocess.run(["xdotool", *args], check=True, env=self.env)
        time.sleep(1.5)

    def close(self):
        self.probe("close")
        try:
            self.program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()
        self.xvfb.stop()


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        local = windows_folder("LOCALAPPDATA")
        cls.folder = os.path.join(local, "Programs", "gmvin")
        cls.menu = os.path.join(windows_folder("APPDATA"), "Microsoft", "Windows", "Start Menu",
                                "Programs")
        cls.all_users_menu = os.path.join(windows_folder("ProgramData"), "Microsoft", "Windows",
                                          "Start Menu", "Programs")
        cls.user_reg = os.path.join(os.environ["WINEPREFIX"], "user.reg")
        cls.system_reg = os.path.join(os.environ["WINEPREFIX"], "system.reg")
        shutil.rmtree(cls.folder, ignore_errors=True)
        cls.stage = tempfile.mkdtemp(prefix="gmvin-installer-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.stage, ignore_errors=True)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def install(self):
        result = wine(SETUP, "/S")
        settle()
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "uninstall.exe")),
                        "the installer did not run: %r" % result.stderr[-2000:])

    def uninstall(self):
        # _?= runs the uninstaller in place, so that it ends before the checks; it cannot remove
        # itself then, nor the folder it lies in.
        wine(os.path.join(self.folder, "uninstall.exe"), "/S",
             "_?=" + wine("winepath", "-w", self.folder).stdout.decode().strip())
        settle()
        os.remove(os.path.join(self.folder, "uninstall.exe"))  # _?= leaves the uninstaller

    def table(self):
        with open(os.path.join(self.folder, "gmvin.ini"), "rb") as f:
            return f.read()

    def test_1_fresh_install_for_the_user_alone(self):
        self.install()
        for name in ["gmvin.exe", "gmvin-batch.exe", "gmvin.ini", "readme.txt", "LICENSE.txt"]:
            self.assertTrue(os.path.isfile(os.path.join(self.folder, name)), name)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "README.md")))
        self.assertEqual(self.table(), current_table())
        self.assertTrue(os.path.isfile(os.path.join(self.menu, NAME_JA + ".lnk")))
        self.assertFalse(os.path.exists(os.path.join(self.all_users_menu, NAME_JA + ".lnk")))

        entry = registry(self.user_reg, UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no uninstall entry in the user's registry")
        self.assertEqual(entry["DisplayName"], NAME_JA)
        self.assertRegex(entry["DisplayIcon"], r'^"C:\\users\\.*\\gmvin\.exe",0$')
        self.assertRegex(entry["UninstallString"], r'^"C:\\users\\.*\\uninstall\.exe"$')
        self.assertRegex(entry["DisplayVersion"], r"^\d+\.\d+\.\d+\.\d+$")
        # Within a tenth of the folder's real size, in KiB.
        size = sum(os.path.getsize(os.path.join(self.folder, n)) for n in os.listdir(self.folder))
        self.assertLess(abs(entry["EstimatedSize"] - size / 1024), size / 10240)
        self.assertIsNone(registry(self.system_reg, UNINSTALL_KEY), "an entry for all users")

        # The setup asks Windows for no administrator rights.
        with open(SETUP, "rb") as f:
            self.assertIn(b'level="asInvoker"', f.read())

    def test_2_upgrade_replaces_an_untouched_table(self):
        older = [t for t in shipped_tables() if t != self.table()]
        if not older:
            self.skipTest("no earlier table in the repository's history")
        with open(os.path.join(self.folder, "gmvin.ini"), "wb") as f:
            f.write(older[-1])  # the first table we shipped
        self.install()
        self.assertEqual(self.table(), current_table())
        self.assertFalse(os.path.exists(os.path.join(self.folder, "gmvin.ini.new")))

    def test_3_an_edit_shows_at_the_next_enter(self):
        window = Window.start(os.path.join(self.folder, "gmvin.exe"))
        try:
            window.keys("type", "--delay", "50", SAMPLE)
            window.keys("key", "Return")
            self.assertIn("Canada", window.texts())
            # The user's edit, as Notepad saves it in Shift-JIS with CR LF line ends.
            text = self.table().decode("utf-8").replace("\n2=Canada\n", "\n2=カナダ (編集済み)\n")
            with open(os.path.join(self.folder, "gmvin.ini"), "wb") as f:
                f.write(text.replace("\n", "\r\n").encode("cp932", "replace"))
            window.keys("key", "Return")
            self.assertIn("カナダ (編集済み)", window.texts())
        finally:
            window.close()
            settle()

    def test_4_upgrade_keeps_an_edited_table(self):
        edited = self.table()
        self.assertTrue("カナダ".encode("cp932") in edited, "the edit of the last test is missing")
        self.install()
        self.assertEqual(self.table(), edited)
        with open(os.path.join(self.folder, "gmvin.ini.new"), "rb") as f:
            self.assertEqual(f.read(), current_table())

    def test_5_uninstall_keeps_only_an_edited_table(self):
        edited = self.table()
        self.uninstall()
        self.assertEqual(sorted(os.listdir(self.folder)), ["gmvin.ini"])
        self.assertEqual(self.table(), edited)
        self.assertFalse(os.path.exists(os.path.join(self.menu, NAME_JA + ".lnk")))
        self.assertIsNone(registry(self.user_reg, UNINSTALL_KEY))
        # Untouched, the table goes too, and the folder with it.
        os.remove(os.path.join(self.folder, "gmvin.ini"))
        self.install()
        self.uninstall()
        self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
