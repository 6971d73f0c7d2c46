#!/usr/bin/env python3
"""gmvin.exe's real window under Wine, on a private Xvfb display, driven with xdotool as a user
drives it and looked at from inside Wine with windowprobe.exe.

Usage: window_test.py EMULATOR GMVIN_EXE WINDOWPROBE_EXE GMVIN_BATCH_EXE TABLE FORM_LAYOUT_H
                      SCREENSHOT_PNG [--japanese] [--dpi DPI]

The window runs in a Wine virtual desktop as large as the display, so that Windows' screen
coordinates are the display's and Wine draws the frame and title bar as Windows would. The
program lies in a folder with a Japanese name beside a copy of the table.

Without --japanese: the window as laid out, with the shipped table, at 96 dots per inch. With
--japanese: TABLE is a code page 932 table with Japanese in every field, and the tests look at
the window's pixels (no box glyph in any field, the truck caption drawn whole), the CF_TEXT
record and the focus, at DPI dots per inch (the prefix's setting, put back to 96 at the end).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
import program_run  # noqa: E402
import wine_desktop  # noqa: E402

ARGUMENTS = argparse.ArgumentParser()
for name in ("emulator", "gmvin", "probe", "batch", "table", "layout", "screenshot"):
    ARGUMENTS.add_argument(name)
ARGUMENTS.add_argument("--japanese", action="store_true")
ARGUMENTS.add_argument("--dpi", type=int, default=96)
ARGS = ARGUMENTS.parse_args()
EMULATOR, GMVIN, PROBE, BATCH, TABLE, LAYOUT, SCREENSHOT = (
    ARGS.emulator, ARGS.gmvin, ARGS.probe, ARGS.batch, ARGS.table, ARGS.layout, ARGS.screenshot)
SCREEN = (1280, 1024)  # room for the window at 144 dots per inch
DESKTOP = None  # a desktop of each window's own: its name, when the window is started
SAMPLE = "2G1FP32K0V2139565"
TRUCK = "1GCEC14W6TZ228585"
TAB_ORDER = ["EditVIN", "ButInput", "LabelVinSystem", "Label_7C", "Button2", "ButClip",
             "Label_6C", "Label_45C"]
CLASSES = {"kLabel": "Static", "kValueLabel": "Static", "kBevel": "Static", "kEdit": "Edit",
           "kMemo": "Edit", "kButton": "Button"}


def layout():
    """The components of the generated layout table, in order: name, kind, box, text."""
    with open(LAYOUT, encoding="utf-8") as f:
        source = f.read()
    rows = re.findall(r'\{"(\w+)", Kind::(\w+), \{(-?\d+), (-?\d+), (\d+), (\d+)\}, "((?:[^"\\]|\\.)*)"',
                      source)
    return [{"name": r[0], "kind": r[1], "box": [int(v) for v in r[2:6]],
             "text": r[6].encode().decode("unicode_escape").encode("latin-1").decode("utf-8")}
            for r in rows]


def first_control_id():
    """The control id of the layout's first component, as the generated table gives it."""
    with open(LAYOUT, encoding="utf-8") as f:
        return int(re.search(r"kFirstControlId = (\d+);", f.read()).group(1))


COMPONENTS = layout()
FIRST_ID = first_control_id()
IDS = {c["name"]: FIRST_ID + i for i, c in enumerate(COMPONENTS)}


def programs_in(folder):
    """The ids of the processes started from `folder` (the Wine side names them by path)."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                command = f.read().split(b"\0")[0].decode("utf-8", "replace")
        except (OSError, ValueError):
            continue
        if entry.isdigit() and command.startswith(folder):
            found.append(int(entry))
    return found


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True, env=X_ENV)
    time.sleep(0.3)


def wine(*args, timeout=60, **kwargs):
    # Pipes, not files: what explorer starts in the desktop writes nothing to a file given it.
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


def state_once(condition, timeout=60):
    """The window's state once `condition(state)` holds, asked again and again: a loaded machine
    makes the window slower, not the test wrong. After `timeout` seconds the last state, for the
    test's own assertion to judge."""
    deadline = time.monotonic() + timeout
    while True:
        w = state()
        try:
            if w is not None and condition(w):
                return w
        except KeyError:
            pass
        if time.monotonic() > deadline:
            return w
        time.sleep(0.2)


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
    result = program_run.run([EMULATOR, BATCH, "--table", table, "--format", "text"],
                             input=(vin + "\n").encode(), timeout=60)
    return result.stdout


def set_dpi(dpi, display=None):
    """The prefix's resolution, which every program started from now on takes. The programs
    that Wine starts with its server must not meet an X display that has gone: `display` is the
    live one, or None for none."""
    environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    if display:
        environment["DISPLAY"] = display
    subprocess.run([EMULATOR, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=environment,
                   capture_output=True, check=True, timeout=60)


class WineWindow(unittest.TestCase):
    """The program started in a Wine desktop of its own at DPI dots per inch, with ENVIRONMENT
    added to its environment."""
    DPI = 96
    ENVIRONMENT = {}

    @classmethod
    def setUpClass(cls):
        cls.program = cls.xvfb = cls.folder = None
        try:
            wine_desktop.start_with_retries(cls.startWindow, cls.stopWindow)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def startWindow(cls):
        cls.folder = tempfile.mkdtemp(prefix="gmvin-window-")
        global DESKTOP
        DESKTOP = "/desktop=%s,%dx%d" % (os.path.basename(cls.folder), *SCREEN)
        cls.home = os.path.join(cls.folder, "車台番号デコーダ")
        os.mkdir(cls.home)
        shutil.copy(GMVIN, os.path.join(cls.home, "gmvin.exe"))
        cls.table = os.path.join(cls.home, "gmvin.ini")
        shutil.copy(TABLE, cls.table)
        cls.xvfb = wine_desktop.Display(SCREEN)
        global X_ENV
        X_ENV = cls.xvfb.env
        os.environ["DISPLAY"] = cls.xvfb.name
        set_dpi(cls.DPI, cls.xvfb.name)
        log = os.path.join(cls.folder, "wine.log")
        cls.program = subprocess.Popen([EMULATOR, "explorer", DESKTOP,
                                        os.path.join(cls.home, "gmvin.exe")],
                                       env=dict(os.environ, WINEDEBUG="-all,err+winediag",
                                                **cls.ENVIRONMENT),
                                       stdout=subprocess.DEVNULL, stderr=open(log, "wb"))
        # The desktop first: a probe started before it would become the desktop itself.
        desktop = wine_desktop.wait_for_desktop(X_ENV, cls.program, log)
        for _ in range(60):
            cls.start = state()
            if cls.start is not None:
                break
            time.sleep(0.5)
        else:
            raise RuntimeError("the window did not appear")
        subprocess.run(["xdotool", "windowfocus", desktop], env=X_ENV)
        time.sleep(1)

    @classmethod
    def tearDownClass(cls):
        cls.stopWindow()
        if cls.DPI != 96:
            set_dpi(96)

    @classmethod
    def stopWindow(cls):
        if cls.program is not None:
            probe("close")
            try:
                cls.program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                cls.program.kill()
        if cls.folder is not None:
            # A program whose window never came (or never went) would outlive its X display.
            for pid in programs_in(os.path.join(cls.folder, "")):
                os.kill(pid, 9)
        if cls.xvfb is not None:
            cls.xvfb.stop()
        if cls.folder is not None:
            shutil.rmtree(cls.folder)
        cls.program = cls.xvfb = cls.folder = None
        os.environ.pop("DISPLAY", None)  # gone with its server


class WindowOnWine(WineWindow):
    """The window as laid out, with the shipped table."""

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

    def test_7_pasted_full_width_and_scanned_vins(self):
        # From a Japanese document (full-width, ideographic spaces) and from a label's scanner
        # (the import mark "I"): each goes in as its VIN, through Wine's bridge of X's clipboard.
        pastes = [("\u3000２ｇ１ＦＰ３２Ｋ０Ｖ２１３９５６５\u3000", SAMPLE), ("I" + TRUCK + "\r\n", TRUCK)]
        for clip, vin in pastes:
            subprocess.run(["xclip", "-selection", "clipboard"], input=clip.encode(), env=X_ENV,
                           check=True, timeout=10)
            # Wine sees the new owner of X's clipboard after a moment: pasted again until then.
            seen, deadline = None, time.monotonic() + 10
            while seen != vin and time.monotonic() < deadline:
                click(state(), "EditVIN")
                xdo("key", "End", "shift+Home", "BackSpace")
                self.assertEqual(control(state(), "EditVIN")["text"], "")
                xdo("key", "ctrl+v")
                seen = control(state(), "EditVIN")["text"]
                if seen != vin:
                    time.sleep(0.5)
            self.assertEqual(seen, vin)
            xdo("key", "Return")
            self.assertEqual(control(state(), "Label_12C")["text"], vin[11:])
            if vin == SAMPLE:
                subprocess.run(["import", "-window", "root",
                                SCREENSHOT.replace(".png", "-full-width.png")], env=X_ENV,
                               check=True)
        # Typed full-width (an input method's output): each character as its ASCII one. xdotool
        # types a character that no key has by mapping a spare key code to it, and Wine loses
        # some of these now and then (under load, most, and one character now and then every
        # time): a character is typed again until it arrives, and those that arrive are judged,
        # in their order; one that arrives late may stand twice.
        click(state(), "EditVIN")
        xdo("key", "End", "shift+Home", "BackSpace")
        for c in "２ｇ１ｆｐ":
            before = len(control(state(), "EditVIN")["text"])
            for _ in range(4):
                xdo("type", c)
                deadline = time.monotonic() + 1.5
                while (len(control(state(), "EditVIN")["text"]) == before
                       and time.monotonic() < deadline):
                    time.sleep(0.1)
                if len(control(state(), "EditVIN")["text"]) > before:
                    break
        arrived = control(state(), "EditVIN")["text"]
        self.assertRegex(arrived, r"^2*G*1*F*P*$")
        self.assertTrue(arrived, "no typed character arrived")


class Screen:
    """The display's pixels at one moment, as rows of RGB bytes."""

    def __init__(self, path=None):
        time.sleep(0.8)  # drawn, and shown by the X server
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=X_ENV,
                             capture_output=True, check=True, timeout=60).stdout
        self.width, self.height = SCREEN
        self.rows = [raw[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height)]
        if path:
            subprocess.run(["import", "-window", "root", path], env=X_ENV, check=True, timeout=60)

    def crop(self, box):
        """The pixels of `box` (left, top, width, height on the screen), as a tuple of rows."""
        left, top, width, height = box
        return tuple(row[left * 3:(left + width) * 3] for row in self.rows[top:top + height])


def on_screen(window, name, inset=0):
    """The screen box of a control, less `inset` pixels on each side."""
    left, top, width, height = control(window, name)["box"]
    return (window["origin"][0] + left + inset, window["origin"][1] + top + inset,
            width - 2 * inset, height - 2 * inset)


def background(pixels):
    """The most common colour of a crop."""
    counts = {}
    for row in pixels:
        for i in range(0, len(row), 3):
            counts[row[i:i + 3]] = counts.get(row[i:i + 3], 0) + 1
    return max(counts, key=counts.get)


def ink_rows(pixels):
    """The rows of a crop that hold anything but its background."""
    paper = background(pixels)
    return [y for y, row in enumerate(pixels)
            if any(row[i:i + 3] != paper for i in range(0, len(row), 3))]


def ink_box(pixels):
    """The smallest block of a crop that holds all its ink, as rows; empty when it has none."""
    paper = background(pixels)
    rows = ink_rows(pixels)
    columns = [x for x in range(len(pixels[0]) // 3)
               if any(row[x * 3:x * 3 + 3] != paper for row in pixels)]
    if not rows or not columns:
        return ()
    return tuple(row[columns[0] * 3:(columns[-1] + 1) * 3] for row in pixels[rows[0]:rows[-1] + 1])


def holds(pixels, block):
    """True when `block` appears in the crop `pixels`, pixel for pixel, anywhere."""
    width = len(block[0])
    for y in range(len(pixels) - len(block) + 1):
        row = pixels[y]
        x = row.find(block[0])
        while x >= 0:
            if x % 3 == 0 and all(pixels[y + i][x:x + width] == block[i]
                                  for i in range(1, len(block))):
                return True
            x = row.find(block[0], x + 1)
    return False


def each_character_as(text, replacement):
    """`text` with each character but the line ends replaced: the same number of glyphs."""
    return "".join(c if c in "\r\n" else replacement for c in text)


def click_title_button(window):
    """Clicks the first of the title bar's three buttons: minimise, or restore when minimised."""
    left, top, width, height = window["titleBar"]
    xdo("mousemove", str(left + width - window["buttonWidth"] * 5 // 2), str(top + height // 2),
        "click", "1")
    time.sleep(1)


def away_from_the_window():
    """The mouse off the window, and no hint left over it."""
    xdo("mousemove", str(SCREEN[0] - 20), str(SCREEN[1] - 20))
    time.sleep(3)


# Characters that no font has: every font draws them as its box glyph (.notdef).
BOX, OTHER_BOX = "\u0378", "\u0380"
# The result fields that the table fills (Label_12C shows VIN positions, no description).
DESCRIBED = ["LabelVinSystem", "LabelCountry", "LabelMANUFACTUER", "LabelMAKE", "Label_45C",
             "Label_6C", "Label_7C", "Label_8_1C", "Label_8_3C", "Label_8_2C", "Label_8_4C",
             "Label_8_6C", "Label_10C", "Label_11C"]


class JapaneseTableOnWine(WineWindow):
    """A code page 932 table with Japanese in every field, as a Japanese user meets it."""
    DPI = ARGS.dpi

    def set_texts(self, texts):
        """Sets the texts of controls from outside, as reference drawings."""
        pairs = [str(v) for name, text in texts.items() for v in (IDS[name], text)]
        self.assertEqual(probe("set-text", *pairs).returncode, 0)

    def decode(self, vin):
        w = state()
        click(w, "EditVIN")
        xdo("key", "End", "shift+Home")  # the whole VIN selected, to be typed over
        xdo("type", "--delay", "30", vin)
        xdo("key", "Return")
        # Decoded: the VIN in its field, its sequential number shown, the caption of its system.
        caption = ("CAR LINE/SERIES:" if "1" <= vin[2] <= "8"
                   else "GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:")
        return state_once(lambda w: control(w, "EditVIN")["text"] == vin
                          and control(w, "Label_12C")["text"] == vin[11:]
                          and control(w, "Label_45")["text"] == caption)

    def test_0_every_field_draws_its_japanese_text(self):
        # In each field as the decode fills it, no glyph is the box glyph that the field draws
        # for a character no font has. The check must find that glyph among other characters
        # that no font has, and not in ASCII text in the same field.
        click(state(), "Button2")  # "Test": the sample VIN, whose every section is Japanese
        state_once(lambda w: all(any(ord(c) > 0x7F for c in control(w, name)["text"])
                                 for name in DESCRIBED))
        away_from_the_window()
        w = state()
        decoded = {name: control(w, name)["text"] for name in DESCRIBED}
        for name, text in decoded.items():
            self.assertTrue(any(ord(c) > 0x7F for c in text), name + " holds no Japanese")
        shown = Screen(SCREENSHOT)
        references = {}
        for kind, texts in (
                ("box", {name: BOX for name in DESCRIBED}),
                ("boxes", {name: each_character_as(t, OTHER_BOX) for name, t in decoded.items()}),
                ("ascii", {name: each_character_as(t, "H") for name, t in decoded.items()})):
            self.set_texts(texts)
            references[kind] = Screen(SCREENSHOT.replace(".png", "-" + kind + ".png"))
        for name in DESCRIBED:
            with self.subTest(field=name):
                # Inside a memo's sunken edge and Label_7C's inner border.
                inset = 3 if control(w, name)["class"] == "Edit" else 0
                area = on_screen(w, name, inset)
                box = ink_box(references["box"].crop(area))
                self.assertTrue(box, "no box glyph drawn in " + name)
                self.assertTrue(holds(references["boxes"].crop(area), box))  # the control
                ascii_text, japanese = references["ascii"].crop(area), shown.crop(area)
                self.assertFalse(holds(ascii_text, box))
                self.assertFalse(holds(japanese, box), "a box glyph in " + name)
                # The Japanese text stands where ASCII text does: its first line starts within
                # a third of a line of the ASCII text's (a face of another size would move it).
                japanese_ink, ascii_ink = ink_rows(japanese), ink_rows(ascii_text)
                self.assertTrue(japanese_ink and ascii_ink)
                self.assertLessEqual(abs(japanese_ink[0] - ascii_ink[0]), ARGS.dpi * 4 // 96 + 1)
        click(state(), "Button2")

    def test_1_truck_caption_drawn_whole(self):
        # The caption of Label_45 grows to three lines after a truck VIN and shrinks after a car
        # VIN; either way its pixels are those of the window drawn anew.
        click(state(), "Button2")
        away_from_the_window()
        before = Screen()
        w = self.decode(TRUCK)
        self.assertEqual(control(w, "Label_45")["text"],
                         "GVWR RANGE ON lbs.:\nBRAKE SYSTEM:\nLINE and CHASSIS:")
        region = on_screen(w, "Label_45")
        after = Screen(SCREENSHOT.replace(".png", "-truck.png"))
        self.assertEqual(probe("redraw").returncode, 0)
        redrawn = Screen()
        self.assertNotEqual(before.crop(region), redrawn.crop(region))  # the check sees it
        self.assertEqual(after.crop(region), redrawn.crop(region), "the caption is half drawn")
        # Back to one line: the strip it leaves is the window's face again.
        w = self.decode(SAMPLE)
        self.assertEqual(control(w, "Label_45")["text"], "CAR LINE/SERIES:")
        after = Screen()
        self.assertEqual(probe("redraw").returncode, 0)
        self.assertEqual(after.crop(region), Screen().crop(region))

    def test_2_focus_comes_back(self):
        # The control that had the focus has it again after the window was minimised and
        # restored with the mouse, and after another program was active.
        for name in ("Label_7C", "ButInput", "Label_45C"):
            click(state(), name)
            self.assertEqual(focused(state_once(lambda w: focused(w) == name)), name)
            with self.subTest(control=name, after="minimise and restore"):
                click_title_button(state())  # minimise
                w = state_once(lambda w: w["minimized"])
                self.assertTrue(w["minimized"])
                click_title_button(w)  # restore, on the bar that stands for the window
                w = state_once(lambda w: not w["minimized"] and focused(w) == name)
                self.assertFalse(w["minimized"])
                self.assertEqual(focused(w), name)
            with self.subTest(control=name, after="another program"):
                self.assertEqual(probe("hold-focus", "1000").stdout.strip(), b"held")
                self.assertEqual(focused(state_once(lambda w: focused(w) == name)), name)


class EnglishLayoutOnJapaneseWindows(WineWindow):
    """Japanese Windows (code page 932) whose user has an English keyboard layout and locale:
    Windows (Wine: by the user's locale) would make CF_TEXT from Unicode in code page 1252."""
    ENVIRONMENT = {"GMVIN_WINE_USER_LOCALE": "en_US.UTF-8"}

    def test_0_cf_text_in_the_system_code_page(self):
        click(state(), "Button2")
        click(state(), "ButClip")
        record = probe("clipboard").stdout.decode("utf-8")
        self.assertIn("カナダ", record)
        self.assertEqual(record.encode("utf-8"), batch_record(SAMPLE, self.table))
        # A program that reads CF_TEXT gets the record in code page 932, and CF_LOCALE names
        # the Japanese locale (0x0411) that it is in.
        ansi = json.loads(probe("clipboard-ansi").stdout)
        self.assertEqual(bytes.fromhex(ansi["text"]), record.encode("cp932"))
        self.assertEqual(ansi["locale"], 0x0411)


if __name__ == "__main__":
    suites = [WindowOnWine]
    if ARGS.japanese:
        # The record does not depend on the resolution: once, at 96 dots per inch.
        suites = [JapaneseTableOnWine] + ([EnglishLayoutOnJapaneseWindows] if ARGS.dpi == 96 else [])
    result = unittest.TextTestRunner(verbosity=2).run(unittest.TestSuite(
        unittest.defaultTestLoader.loadTestsFromTestCase(suite) for suite in suites))
    sys.exit(0 if result.wasSuccessful() else 1)
