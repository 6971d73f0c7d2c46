#!/usr/bin/env python3
"""gmvin-batch's catalogue of messages against its code, with gettext's own tools: every message
that the code marks (tr, text, N_) is in batch/messages/ja.po and every entry there is one the
code has; msgfmt finds the catalogue well-formed and each translation's conversions (%s, %1$s)
those of its message; the Japanese of a text of several lines fits a console of 80 columns.

Usage: catalogue_test.py SOURCE_DIR
"""
import glob
import os
import subprocess
import sys
import tempfile
import unicodedata
import unittest

SOURCE = sys.argv[1]
CATALOGUE = os.path.join(SOURCE, "batch", "messages", "ja.po")
sys.path.insert(0, os.path.join(SOURCE, "batch", "messages"))
import catalogue  # noqa: E402


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


class Catalogue(unittest.TestCase):
    def test_well_formed_with_the_conversions_of_each_message(self):
        result = subprocess.run(["msgfmt", "--check-format", "--check-domain", "-o", os.devnull,
                                 CATALOGUE], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_codes_messages_and_no_others(self):
        sources = sorted(glob.glob(os.path.join(SOURCE, "batch", "**", "*.cpp"), recursive=True))
        with tempfile.TemporaryDirectory() as folder:
            pot = os.path.join(folder, "gmvin-batch.pot")
            subprocess.run(["xgettext", "--language=C++", "--from-code=UTF-8", "--keyword=tr",
                            "--keyword=text", "--keyword=N_", "-o", pot, *sources], check=True)
            marked = {m for m, _, _, _ in catalogue.entries(pot) if m}
        held = {m for m, _, _, _ in catalogue.entries(CATALOGUE) if m}
        self.assertEqual(sorted(marked - held), [], "marked in the code, not in the catalogue")
        self.assertEqual(sorted(held - marked), [], "in the catalogue, no longer in the code")

    def test_texts_of_several_lines_fit_a_console(self):
        for msgid, msgstr, _, line in catalogue.entries(CATALOGUE):
            if "\n" not in msgid:
                continue
            for text in msgstr.split("\n"):
                self.assertLessEqual(columns(text), 80, f"{CATALOGUE}:{line}: {text}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
