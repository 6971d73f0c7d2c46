"""Runs a program of the tests with its standard streams in files rather than pipes.

Under Wine, the services of a session (services.exe, explorer, rpcss...) inherit the standard
streams of the run that started the session and hold them until the session ends: a test that
reads a pipe to its end waits that long, seconds for every run, or as long as any other test keeps
the session alive. Files end when the program does.
"""
import os
import subprocess
import sys
import tempfile
import time

# The environment of a user whose language is English, for this process and the programs it
# starts: on Linux the C locale (LANGUAGE aside), under Wine an English display language
# (tests/windows/wine-run). Tests that read the programs' messages in English call it first.
ENGLISH = {"LC_ALL": "C.UTF-8", "LANGUAGE": "", "GMVIN_WINE_USER_LOCALE": "en_US.UTF-8"}


def speak_english():
    os.environ.update(ENGLISH)


def run(command, input=b"", **kwargs):
    """subprocess.run(command, input=input, capture_output=True, **kwargs), with files between:
    the result's stdout and stderr are the bytes the program wrote."""
    with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out, \
            tempfile.TemporaryFile() as err:
        given.write(input or b"")
        given.seek(0)
        result = subprocess.run(command, stdin=given, stdout=out, stderr=err, **kwargs)
        out.seek(0)
        err.seek(0)
        result.stdout, result.stderr = out.read(), err.read()
    return result


def run_showing_output(command, **kwargs):
    """Runs `command` with its output going to this program's standard output as it comes, through
    a file; returns its status."""
    with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out:
        program = subprocess.Popen(command, stdin=given, stdout=out, stderr=subprocess.STDOUT,
                                   **kwargs)
        shown = 0
        while True:
            ended = program.poll() is not None
            out.seek(shown)
            more = out.read()
            shown += len(more)
            sys.stdout.buffer.write(more)
            sys.stdout.flush()
            if ended:
                return program.returncode
            time.sleep(0.5)
