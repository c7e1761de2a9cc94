#!/usr/bin/env python3
"""Drives the real program under an X server as a user would: xdotool moves
the pointer, clicks and types; the files beside the program show the result.

Usage: haruvest_e2e.py --binary PATH --send-close PATH CASE
Run it inside an X server started with -dpi 96 (xvfb-run does that in ctest).
"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time

# Centres of the buttons in window coordinates at 96 dpi: Panel1 is at the
# top, each button 75 x 35 at its left edge and 8 pixels down.
BUTTONS = {"save": 16, "add": 112, "delete": 192, "calc": 304, "import": 408}

NEW_TABLE = (
    ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
    ",,,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n"
)
DEFAULT_INI = "[SBI]\n銘柄No=4\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n"
NOBODY = 65534
TIMEOUT = 20.0


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_until(what, probe, timeout=TIMEOUT):
    """Polls probe until it returns something true; fails after timeout."""
    end = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True, timeout=TIMEOUT).stdout


class Program:
    """One run of the program copied into a fresh directory of its own."""

    def __init__(self, options, files=None, as_nobody=False):
        self.options = options
        self.as_nobody = as_nobody
        self.root = tempfile.mkdtemp(prefix="haruvest-e2e-")
        os.chmod(self.root, 0o755)
        self.dir = os.path.join(self.root, "program")
        os.mkdir(self.dir)
        self.binary = os.path.join(self.dir, "haruvest")
        shutil.copy2(options.binary, self.binary)
        for name, content in (files or {}).items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(content.encode() if isinstance(content, str) else content)
        self.home = os.path.join(self.root, "home")
        for sub in (".local/share", ".config", ".cache"):
            os.makedirs(os.path.join(self.home, sub))
        self.env = dict(os.environ)
        self.env.update(HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                        NO_AT_BRIDGE="1", LANG="C.UTF-8")
        self.env.pop("XDG_RUNTIME_DIR", None)
        self.process = None
        self.window = None

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read().decode()

    def start(self):
        command = [self.binary]
        if self.as_nobody:
            self.prepare_for_nobody()
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       *command]
        self.log = open(os.path.join(self.root, "stderr.log"), "w+")
        self.process = subprocess.Popen(command, env=self.env, cwd=self.root,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def prepare_for_nobody(self):
        # The program directory stays root's and read-only for the program;
        # its home and a readable copy of the X authority are its own.
        os.chmod(self.dir, 0o555)
        for top, dirs, files in os.walk(self.home):
            os.chown(top, NOBODY, NOBODY)
        authority = os.environ.get("XAUTHORITY")
        if authority:
            copy = os.path.join(self.root, "Xauthority")
            shutil.copyfile(authority, copy)
            os.chmod(copy, 0o644)
            self.env["XAUTHORITY"] = copy

    def windows(self, title):
        """Visible windows of this process whose title is exactly title."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), "--name", "."],
                               capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
        return [w for w in found if xdotool("getwindowname", w).rstrip("\n") == title]

    def wait_window(self, title):
        self.check_running()
        return wait_until(f"a window titled {title!r}",
                          lambda: self.check_running() and self.windows(title))[0]

    def wait_main_window(self):
        self.window = self.wait_window("Haruvest")
        return self.window

    def check_running(self):
        code = self.process.poll()
        if code is not None:
            raise Failure(f"the program ended with status {code}: " + self.output())
        return True

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def click(self, window, x, y):
        xdotool("mousemove", "--window", window, x, y)
        xdotool("click", "1")

    def click_button(self, name):
        self.click(self.window, BUTTONS[name] + 37, 8 + 17)

    def focus(self, window):
        xdotool("windowfocus", "--sync", window)

    def key(self, window, *keys):
        self.focus(window)
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, window, text):
        self.focus(window)
        xdotool("type", "--delay", "80", text)

    def close(self):
        subprocess.run([self.options.send_close, self.window], check=True, timeout=TIMEOUT)

    def wait_exit(self):
        try:
            return self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def wait_file(self, name, content):
        try:
            wait_until(f"{name} to hold {content!r}",
                       lambda: os.path.exists(self.path(name)) and self.read(name) == content)
        except Failure as failure:
            found = self.read(name) if os.path.exists(self.path(name)) else None
            raise Failure(f"{failure}; it holds {found!r}")

    def finish(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def case_save_new(program):
    """A first start without files, then Save: the five lines of a new table."""
    program.start()
    program.wait_main_window()
    check(not os.path.exists(program.path("Dorvanta.csv")), "no holdings file before Save")
    program.click_button("save")
    program.wait_file("Dorvanta.csv", NEW_TABLE)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


def case_close_writes_settings(program):
    """Closing writes the default settings and saves nothing."""
    program.start()
    program.wait_main_window()
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")
    check(not os.path.exists(program.path("Dorvanta.csv")), "no holdings file written")


LOADED = (
    ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
    '1,1234,見本,100,"2,500",60,,,\n'
    '2,5678,例,200,"1,234"," 35.5 ",,,\n'
)
CALCULATED = (
    ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
    '1,1234,見本,100,"2,500",60,6000,2.40,45.8\n'
    '2,5678,例,200,"1,234",35.5,7100,2.88,54.2\n'
)


def case_load_calculate_save(program):
    """A saved table loads; Calculate then Save writes the calculated columns."""
    program.start()
    program.wait_main_window()
    program.click_button("calc")
    program.click_button("save")
    program.wait_file("Dorvanta.csv", CALCULATED)


def case_type_japanese(program):
    """Text typed into a cell is in the table when Save is pressed."""
    program.start()
    window = program.wait_main_window()
    # The current cell starts at column 1 of row 1; the grid takes the focus
    # with a click on a caption, which moves nothing but sorts the empty rows
    # and so numbers them.
    program.click(window, 100, 60)
    program.type(window, "見本商事")
    program.click_button("save")
    expected = (NEW_TABLE.split("\n")[0] + "\n1,見本商事,,,,,,,\n"
                "2,,,,,,,,\n3,,,,,,,,\n4,,,,,,,,\n")
    program.wait_file("Dorvanta.csv", expected)


def case_empty_file_dialog(program):
    """An empty holdings file shows the exception dialog; OK leaves the window
    usable, and the table is the one created, without captions."""
    with open(program.path("Dorvanta.csv"), "w"):
        pass
    program.start()
    dialog = program.wait_window("haruvest")
    check(not program.windows("Haruvest"), "the dialog comes before the window")
    program.key(dialog, "Return")
    program.wait_main_window()
    check(not program.windows("haruvest"), "the dialog is gone")
    program.click_button("save")
    program.wait_file("Dorvanta.csv", ",,,,,,,,\n" * 5)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


def case_abort_ends_at_once(program):
    """Abort in the exception dialog ends the program with status 0 and
    writes no settings."""
    with open(program.path("Dorvanta.csv"), "w"):
        pass
    program.start()
    dialog = program.wait_window("haruvest")
    # OK has the focus; the Abort button is the one before it.
    program.key(dialog, "shift+Tab", "Return")
    check(program.wait_exit() == 0, "exit status 0")
    check(not os.path.exists(program.path("Haruvest.ini")), "no settings written")


def case_read_only_directory(program):
    """In a directory the user may not write, closing fails: the dialog shows
    and the window stays; Escape gives the window back."""
    program.start()
    window = program.wait_main_window()
    program.close()
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Escape")
    wait_until("the dialog to close", lambda: not program.windows("haruvest"))
    check(program.windows("Haruvest") == [window], "the window stays open")
    # Save fails the same way and the program still goes on.
    program.click_button("save")
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    wait_until("the dialog to close", lambda: not program.windows("haruvest"))
    program.check_running()
    check(not os.path.exists(program.path("Haruvest.ini")), "no settings written")
    check(not os.path.exists(program.path("Dorvanta.csv")), "no holdings file written")


CASES = {
    "save_new": (case_save_new, {}),
    "close_writes_settings": (case_close_writes_settings, {}),
    "load_calculate_save": (case_load_calculate_save, {"files": {"Dorvanta.csv": LOADED}}),
    "type_japanese": (case_type_japanese, {}),
    "empty_file_dialog": (case_empty_file_dialog, {}),
    "abort_ends_at_once": (case_abort_ends_at_once, {}),
    "read_only_directory": (case_read_only_directory, {"as_nobody": True}),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--send-close", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the program running at the end")
    parser.add_argument("case", choices=sorted(CASES))
    options = parser.parse_args()
    check(os.environ.get("DISPLAY"), "an X display")
    function, settings = CASES[options.case]
    program = Program(options, **settings)
    try:
        function(program)
        if options.keep:
            input("press Enter to end")
    except Failure as failure:
        print(f"{options.case}: FAILED: {failure}")
        if program.process:
            print(program.output())
        return 1
    finally:
        program.finish()
    print(f"{options.case}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
