"""A private X display and a Wine desktop on it, for every test that shows a Windows program
under Wine (the window, the installed window, gmvin-batch's console): one way to start the
display, to wait for the desktop, and to start again when Wine's desktop cannot reach a new
display ("no driver could be loaded"), which happens now and then."""
import os
import subprocess
import sys
import time


class Display:
    """A private Xvfb display of `size` (width, height); Xvfb picks a free number itself, so
    that runs side by side never meet. `env` is the environment with DISPLAY set to it."""

    def __init__(self, size):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % tuple(size),
             "-nolisten", "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        self.name = ":" + os.read(read, 16).decode().strip()
        os.close(read)
        self.env = dict(os.environ, DISPLAY=self.name)

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            self.process.wait()
            self.process = None


def wait_for_desktop(env, program, log=None, timeout=120):
    """The window id of the Wine desktop on the display of `env`, once it has appeared; Wine may
    take a while to start on a loaded machine. Raises RuntimeError, with the status of `program`
    (what started the desktop), when Wine writes "no driver could be loaded" into the file `log`,
    or after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    diagnosis = ""
    while time.monotonic() < deadline:
        desktop = subprocess.run(["xdotool", "search", "--name", "Wine desktop"],
                                 capture_output=True, text=True, env=env).stdout.split()
        if desktop:
            return desktop[0]
        if log is not None:
            with open(log, "rb") as f:
                diagnosis = f.read()[-2000:].decode("utf-8", "replace")
            if "no driver could be loaded" in diagnosis:
                break
        time.sleep(0.25)
    raise RuntimeError("the Wine desktop did not appear (status %s): %s" %
                       (program.poll(), diagnosis))


def start_with_retries(start, stop, attempts=3):
    """`start()`'s answer; when it raises RuntimeError (no desktop, no window), `stop()` and then
    once more, up to `attempts` times, each on a new display."""
    for attempt in range(1, attempts + 1):
        try:
            return start()
        except RuntimeError as failure:
            if attempt == attempts:
                raise
            print("starting again: %s" % failure, file=sys.stderr, flush=True)
            stop()
