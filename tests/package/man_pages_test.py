#!/usr/bin/env python3
"""The manual pages of gmvin-batch, English and Japanese, document exactly the options that the
program's --help lists, so that a new or renamed option cannot leave a page behind.
    man_pages_test.py GMVIN_BATCH PAGE.1.in ..."""
import os
import re
import subprocess
import sys
import unittest

PROGRAM = sys.argv[1]
PAGES = sys.argv[2:]
del sys.argv[1:]

# An option as --help writes it at the start of its line ("  -o, --output FILE").
HELP_OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][A-Za-z-]*)")
# An option in roff, where a minus is written "\-", on a macro line (.B, .BI, .RB, .TP ...).
PAGE_OPTION = re.compile(r"(?<![\w\\-])((?:\\-){1,2}[A-Za-z](?:[A-Za-z]|\\-)*)")


def help_options(language="C.UTF-8"):
    """The options of --help as a user of `language` (a locale) reads it."""
    env = dict(os.environ, LANGUAGE="", LC_ALL="", LC_MESSAGES="", LANG=language)
    text = subprocess.run([PROGRAM, "--help"], capture_output=True, check=True,
                          text=True, env=env).stdout
    options = set()
    for line in text.splitlines():
        if line.lstrip().startswith("-") or line.startswith(("Usage:", "使い方:")):
            options.update(HELP_OPTION.findall(line))
    return options


def page_options(path):
    options = set()
    with open(path, encoding="utf-8") as page:
        for line in page:
            if line.startswith("."):
                options.update(match.replace("\\-", "-") for match in PAGE_OPTION.findall(line))
    return options


class ManPages(unittest.TestCase):
    def test_pages_list_every_option_and_no_other(self):
        expected = help_options()
        self.assertIn("--help", expected)  # the help was read at all
        self.assertEqual(help_options("ja_JP.UTF-8"), expected)  # the Japanese help, alike
        for path in PAGES:
            with self.subTest(page=path):
                self.assertEqual(page_options(path), expected)


if __name__ == "__main__":
    unittest.main()
