#!/usr/bin/env python3
"""gmvin.exe's real window under Wine, on a private Xvfb display, driven with xdotool as a user
drives it and looked at from inside Wine with windowprobe.exe.

Usage: window_test.py EMULATOR GMVIN_EXE WINDOWPROBE_EXE GMVIN_BATCH_EXE TABLE FORM_LAYOUT_H
                      SCREENSHOT_PNG

The window runs in a Wine virtual desktop as large as the display, so that Windows' screen
coordinates are the display's and Wine draws the frame and title bar as Windows would. The
program lies in a folder with a Japanese name beside a copy of the table.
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

EMULATOR, GMVIN, PROBE, BATCH, TABLE, LAYOUT, SCREENSHOT = sys.argv[1:8]
DESKTOP = "/desktop=gmvin-test-%d,1024x640" % os.getpid()  # a desktop of this run alone
SAMPLE = "2G1FP32K0V2139565"
TRUCK = "1GCEC14W6TZ228585"
TAB_ORDER = ["EditVIN", "ButInput", "LabelVinSystem", "Label_7C", "Button2", "ButClip",
             "Label_6C", "Label_45C"]
CLASSES = {"kLabel": "Static", "kValueLabel": "Static", "kBevel": "Static", "kEdit": "Edit",
           "kMemo": "Edit", "kButton": "Button"}
FIRST_ID = 100  # the window numbers its controls from 100 in the layout's order


def layout():
    """The components of the generated layout table, in order: name, kind, box, text."""
    with open(LAYOUT, encoding="utf-8") as f:
        source = f.read()
    rows = re.findall(r'\{"(\w+)", Kind::(\w+), \{(-?\d+), (-?\d+), (\d+), (\d+)\}, "((?:[^"\\]|\\.)*)"',
                      source)
    return [{"name": r[0], "kind": r[1], "box": [int(v) for v in r[2:6]],
             "text": r[6].encode().decode("unicode_escape").encode("latin-1").decode("utf-8")}
            for r in rows]


COMPONENTS = layout()
IDS = {c["name"]: FIRST_ID + i for i, c in enumerate(COMPONENTS)}


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True, env=X_ENV)
    time.sleep(0.3)


def wine(*args, timeout=60, **kwargs):
    return subprocess.run([EMULATOR, "explorer", DESKTOP, *args], capture_output=True,
                          timeout=timeout, **kwargs)


def probe(*args, timeout=60):
    return wine(PROBE, *args, timeout=timeout)


def state():
    result = probe("window")
    if not result.stdout:
        return None
    window = json.loads(result.stdout.decode("utf-8"))
    window["byId"] = {c["id"]: c for c in window["controls"]}
    return window


def control(window, name):
    return window["byId"][IDS[name]]


def focused(window):
    names = {v: k for k, v in IDS.items()}
    return names.get(window["focus"])


def click(window, name):
    c = control(window, name)
    x = window["origin"][0] + c["box"][0] + c["box"][2] // 2
    y = window["origin"][1] + c["box"][1] + c["box"][3] // 2
    xdo("mousemove", str(x), str(y), "click", "1")


# Programs started into the desktop by explorer do not pass their exit status on: the probe's
# answers are judged by what it prints.
def expect_no_box(test, wait_ms=1000):
    result = probe("message-box", str(wait_ms))
    test.assertEqual(result.stdout, b"", "a box came up")


def message_box(test):
    result = probe("message-box", "5000")
    test.assertNotEqual(result.stdout, b"", "no box came up")
    return json.loads(result.stdout.decode("utf-8"))


def batch_record(vin, table):
    result = subprocess.run([EMULATOR, BATCH, "--table", table, "--format", "text"],
                            input=(vin + "\n").encode(), capture_output=True, timeout=60)
    return result.stdout


class WindowOnWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = cls.xvfb = None
        try:
            cls.startWindow()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def startWindow(cls):
        cls.folder = tempfile.mkdtemp(prefix="gmvin-window-")
        cls.home = os.path.join(cls.folder, "車台番号デコーダ")
        os.mkdir(cls.home)
        shutil.copy(GMVIN, os.path.join(cls.home, "gmvin.exe"))
        cls.table = os.path.join(cls.home, "gmvin.ini")
        shutil.copy(TABLE, cls.table)
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                     "1024x640x24", "-nolisten", "tcp"], pass_fds=[write],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        display = os.read(read, 16).decode().strip()
        os.close(read)
        global X_ENV
        X_ENV = dict(os.environ, DISPLAY=":" + display)
        os.environ["DISPLAY"] = ":" + display
        cls.program = subprocess.Popen([EMULATOR, "explorer", DESKTOP,
                                        os.path.join(cls.home, "gmvin.exe")],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The desktop first: a probe started before it would become the desktop itself.
        desktop = []
        for _ in range(240):
            desktop = subprocess.run(["xdotool", "search", "--name", "Wine desktop"],
                                     capture_output=True, text=True, env=X_ENV).stdout.split()
            if desktop:
                break
            time.sleep(0.25)
        else:
            raise RuntimeError("the Wine desktop did not appear")
        for _ in range(120):
            cls.start = state()
            if cls.start is not None:
                break
            time.sleep(0.5)
        else:
            raise RuntimeError("the window did not appear")
        subprocess.run(["xdotool", "windowfocus", desktop[0]], env=X_ENV)
        time.sleep(1)

    @classmethod
    def tearDownClass(cls):
        if cls.program is not None:
            probe("close")
            try:
                cls.program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                cls.program.kill()
        if cls.xvfb is not None:
            cls.xvfb.terminate()
            cls.xvfb.wait()
        shutil.rmtree(cls.folder)

    def test_0_window_as_laid_out(self):
        w = self.start
        self.assertEqual(w["caption"], "Quendrax VIN Decoder")
        self.assertEqual(w["window"][:2], [366, 76])
        self.assertEqual(w["client"], [0, 0, 498, 467])
        self.assertFalse(w["thickFrame"])
        self.assertTrue(w["minimizeBox"] and w["maximizeBox"])
        self.assertEqual(len(w["controls"]), 48)
        self.assertEqual(focused(state()), "EditVIN")  # once the window is active
        for c in COMPONENTS:
            with self.subTest(component=c["name"]):
                shown = control(w, c["name"])
                self.assertEqual(shown["class"], CLASSES[c["kind"]])
                self.assertEqual(shown["box"], c["box"])
                if c["kind"] not in ("kMemo", "kEdit"):
                    self.assertEqual(shown["text"], c["text"])
                self.assertEqual(shown["enabled"], c["name"] != "ButClip")
        style = lambda name: control(w, name)["style"]
        self.assertTrue(style("EditVIN") & 0x0008)  # ES_UPPERCASE
        self.assertEqual(style("ButInput") & 0xF, 1)  # BS_DEFPUSHBUTTON
        for memo in ("LabelVinSystem", "Label_45C", "Label_6C", "Label_7C"):
            self.assertEqual(style(memo) & 0x0804, 0x0804)  # ES_MULTILINE | ES_READONLY
            self.assertEqual(bool(style(memo) & 0x1000), memo != "Label_6C")  # ES_WANTRETURN
        self.assertEqual(style("Bevel2") & 0x1000, 0x1000)  # SS_SUNKEN

    def test_1_hints(self):
        # "ToClipBoard" is still disabled: its hint shows all the same, after 500 ms, for 2.5 s.
        w = state()
        self.assertFalse(control(w, "ButClip")["enabled"])
        for button, hint in (("ButClip", "VIN内容をクリップボードにコピーします"),
                             ("Button2", "ここ押すと、Zubのカマロ君のVINが入力されます(^_^;")):
            xdo("mousemove", "600", "300")  # away, so that no hint is shown
            time.sleep(3)
            c = control(w, button)
            x = w["origin"][0] + c["box"][0] + c["box"][2] // 2
            y = w["origin"][1] + c["box"][1] + c["box"][3] // 2
            xdo("mousemove", str(x - 3), str(y))
            xdo("mousemove", str(x), str(y))
            start = time.monotonic()
            seen = b""
            while not seen and time.monotonic() - start < 2.5:
                seen = probe("tooltip").stdout
            self.assertEqual(seen.decode("utf-8"), hint)
            # Gone after its 2.5 s (the system's default would keep it 5 s).
            time.sleep(3.2)
            self.assertEqual(probe("tooltip").stdout, b"", "the hint did not go")
        xdo("mousemove", "600", "300")

    def test_2_typing_return_and_the_record(self):
        w = self.start
        click(w, "EditVIN")
        xdo("type", "--delay", "30", TRUCK.lower() + "x")  # an eighteenth character is refused
        w = state()
        self.assertEqual(control(w, "EditVIN")["text"], TRUCK)
        xdo("key", "shift+Return")  # presses nothing
        expect_no_box(self, 500)
        self.assertEqual(control(state(), "LabelCountry")["text"], "")
        xdo("key", "Return")
        w = state()
        self.assertTrue(control(w, "ButClip")["enabled"])
        self.assertEqual(control(w, "Label_45")["text"],
                         "GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:")
        self.assertGreater(control(w, "Label_45")["box"][3], 30)  # three lines high
        self.assertEqual(control(w, "Label_12C")["text"], "228585")

        click(w, "Button2")  # "Test"
        w = state()
        self.assertEqual(control(w, "EditVIN")["text"], SAMPLE)
        self.assertEqual(focused(w), "ButInput")
        self.assertEqual(control(w, "Label_45")["text"], "CAR LINE/SERIES:")
        click(w, "ButClip")  # "ToClipBoard"
        record = probe("clipboard").stdout
        self.assertTrue(record.startswith(("VIN(17digit):" + SAMPLE + "\r\n").encode()))
        self.assertEqual(record.count(b"\r\n"), 16)
        self.assertEqual(record, batch_record(SAMPLE, self.table))
        # What other X programs get: Wine's bridge hands the text over with LF line ends.
        bridged = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                 env=X_ENV, timeout=10).stdout
        self.assertEqual(bridged.replace(b"\n", b"\r\n"), record)
        xdo("mousemove", "600", "90")  # off the buttons, so that no hint hides the window
        time.sleep(0.8)
        subprocess.run(["import", "-window", "root", SCREENSHOT], env=X_ENV, check=True)

    def test_3_tab_order(self):
        w = state()
        click(w, "EditVIN")
        order = [focused(state())]
        for _ in range(len(TAB_ORDER)):
            xdo("key", "Tab")
            order.append(focused(state()))
        self.assertEqual(order, TAB_ORDER + ["EditVIN"])
        xdo("key", "Escape")  # there is no cancel button
        expect_no_box(self, 500)

    def test_4_failed_check(self):
        w = state()
        click(w, "Label_45C")
        xdo("key", "Tab")  # into the VIN field by the keyboard: its text is selected
        xdo("type", "--delay", "30", "2g1fp32k1v2139565")
        xdo("key", "Return")
        box = message_box(self)
        self.assertTrue(box["text"].startswith("VINが間違っています。"), box["text"])
        self.assertFalse(box["icon"])
        self.assertEqual(box["buttons"], ["OK"])
        self.assertEqual(box["owner"], "Quendrax VIN Decoder")
        area, placed = box["workArea"], box["box"]
        self.assertLessEqual(abs((area[0] + area[2] / 2) - (placed[0] + placed[2] / 2)), 1)
        self.assertLessEqual(abs((area[1] + area[3] / 2) - (placed[1] + placed[3] / 2)), 1)
        self.assertEqual(control(state(), "Label_12C")["text"], "139565")  # left as it was
        # Return in Label_6C presses "Enter" too (the check refuses the VIN again) unless Shift,
        # Ctrl or Alt is held; the other memos keep it.
        click(state(), "Label_6C")
        for key in ("shift+Return", "ctrl+Return", "alt+Return"):
            xdo("key", key)
            expect_no_box(self, 500)
        xdo("key", "Return")
        self.assertTrue(message_box(self)["text"].startswith("VINが間違っています。"))
        for memo in ("LabelVinSystem", "Label_45C", "Label_7C"):
            click(state(), memo)
            xdo("key", "Return")
            expect_no_box(self, 500)

    def test_5_clipboard_held_by_another_program(self):
        before = probe("clipboard").stdout
        holder = subprocess.Popen([EMULATOR, "explorer", DESKTOP, PROBE, "hold-clipboard", "6000"],
                                  stdout=subprocess.PIPE)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        click(state(), "ButClip")
        box = message_box(self)
        self.assertEqual(box["text"], "クリップボードを開くことができません.")
        self.assertTrue(box["icon"])
        self.assertEqual(box["buttons"], ["OK"])
        holder.wait(timeout=30)
        self.assertEqual(probe("clipboard").stdout, before)  # nothing half-written

    def test_6_missing_table(self):
        os.rename(self.table, self.table + ".away")
        try:
            w = state()
            click(w, "EditVIN")
            xdo("key", "ctrl+a")
            click(w, "Button2")
            box = message_box(self)
            self.assertEqual(box["text"], "Iniファイルがありません")
            self.assertFalse(box["icon"])
            self.assertEqual(control(state(), "Label_12C")["text"], "139565")
        finally:
            os.rename(self.table + ".away", self.table)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
