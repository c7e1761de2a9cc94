"""What every end-to-end case stands on: the program run in a directory of its
own (Program), the pointer and keyboard through xdotool, screenshots and the
grid's layout read from them, waiting for a condition, and the registry of
cases with the main() that runs one of them by name.

Only the standard library: accessibility_e2e.py imports this under the
system's Python.
"""
import argparse
import functools
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import typing

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from polling import TIMEOUT, Failure, check, wait_until  # noqa: E402,F401
# What a case may start besides the program: a home of its own, a session
# bus, and the way to end a daemon or every process of a folder so that each
# removes its sockets.
from run_folder import (private_home, start_session_bus, stop,  # noqa: E402,F401
                        stop_processes_within)

NOBODY = 65534


class Skipped(Exception):
    """The machine cannot set up what the case needs."""


SKIPPED = 77  # the exit status ctest counts as a skipped test


@functools.cache
def button_places(program):
    """Where the window's buttons are, by name: left, top, width and height at
    96 dpi, as the program that the build makes from the window's own table
    prints them."""
    places = {}
    printed = subprocess.run([program], check=True, capture_output=True, text=True,
                             timeout=TIMEOUT).stdout
    for line in printed.splitlines():
        name, *numbers = line.split()
        places[name] = tuple(int(number) for number in numbers)
    return places


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True, timeout=TIMEOUT).stdout


def window_name(window):
    """The window's title, or None when the window no longer exists."""
    answer = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                            text=True, timeout=TIMEOUT)
    return answer.stdout.rstrip("\n") if answer.returncode == 0 else None


def give_keys(text):
    """Gives every character of text that the keyboard lacks a key of its own
    before typing starts. xdotool would otherwise remap a spare key for each
    such character and put it back right after the key press; a program busy
    elsewhere reads the keyboard map only after that and sees the wrong
    character."""
    table = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True, text=True,
                           timeout=TIMEOUT).stdout.splitlines()
    present = {name for line in table for name in line.split()[3:]}
    spare = [line.split()[1] for line in table if len(line.split()) == 3]
    expressions = []
    for name in dict.fromkeys(f"U{ord(c):04X}" for c in text if ord(c) > 127):
        if name not in present:
            expressions += ["-e", f"keycode {spare.pop()} = {name} {name}"]
    if expressions:
        subprocess.run(["xmodmap", *expressions], check=True, timeout=TIMEOUT)


def screenshot(window):
    """The window's pixels as (width, height, RGB bytes)."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=TIMEOUT).stdout
    magic, size, depth, pixels = data.split(b"\n", 3)
    check(magic == b"P6" and depth == b"255", "a binary 8-bit screenshot")
    width, height = map(int, size.split())
    return width, height, pixels


WHITE = (255, 255, 255)


class GridLayout:
    """Where the grid's cells are, read from the light top and left edges that
    every fixed cell is drawn with. Row height and column widths depend on the
    font and on the texts loaded, so they are measured rather than assumed."""

    TOP = 50  # Panel1's height at 96 dpi: the grid starts right under it.

    def __init__(self, shot, columns=9):
        width, height, pixels = shot

        def pixel(x, y):
            i = (y * width + x) * 3
            return tuple(pixels[i:i + 3])

        # The caption row's left edges, a few pixels below its top edge.
        self.lefts = [x for x in range(width) if pixel(x, self.TOP + 3) == WHITE]
        # The number column's top edges, just right of its left edge.
        tops = []
        for y in range(self.TOP, height):
            if pixel(3, y) == WHITE:
                tops.append(y)
            elif len(tops) >= 2 and y - tops[-1] > tops[1] - tops[0]:
                break
        check(len(self.lefts) == columns and self.lefts[0] == 0,
              f"{columns} columns at {self.lefts}")
        check(len(tops) >= 2 and tops[0] == self.TOP, f"grid rows at {tops}")
        self.row_height = tops[1] - tops[0]

    def cell_point(self, col, row):
        return self.lefts[col] + 10, self.TOP + row * self.row_height + self.row_height // 2


def grid_if_drawn(window, columns=9):
    try:
        return GridLayout(screenshot(window), columns)
    except Failure:
        return None


class Program:
    """One run of the program copied into a fresh directory of its own."""

    def __init__(self, options, files=None, as_nobody=False, small_disk=False,
                 screen_reader=False):
        self.options = options
        self.as_nobody = as_nobody
        self.root = tempfile.mkdtemp(prefix="haruvest-e2e-")
        os.chmod(self.root, 0o755)
        self.dir = os.path.join(self.root, "program")
        os.mkdir(self.dir)
        self.mounted = False
        if small_disk:
            self.mount_small_disk()
        self.binary = os.path.join(self.dir, "haruvest")
        shutil.copy2(options.binary, self.binary)
        for name, content in (files or {}).items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(content.encode() if isinstance(content, str) else content)
        self.home = os.path.join(self.root, "home")
        self.env = private_home(self.home, dict(os.environ, LANG="C.UTF-8"))
        if screen_reader:
            # The toolkit's accessibility modules, as a screen reader's user has them.
            self.env["GTK_MODULES"] = "gail:atk-bridge"
        else:
            self.env["NO_AT_BRIDGE"] = "1"
        # A runtime folder of its own too: an input method such as uim keeps
        # its socket there, and without one in the real home, whatever HOME says.
        self.runtime = os.path.join(self.root, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.process = None
        self.window = None

    def mount_small_disk(self):
        """The program's directory on a tmpfs with little room beyond the
        program itself, so that fill_disk can leave none."""
        size = os.path.getsize(self.options.binary) + (1 << 20)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs",
                                  self.dir], capture_output=True, text=True)
        if mounted.returncode != 0:
            shutil.rmtree(self.root, ignore_errors=True)
            raise Skipped("cannot mount a tmpfs: " + mounted.stderr.strip())
        self.mounted = True

    def fill_disk(self):
        with open(self.path("filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"f" * 4096)
            except OSError:
                pass

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read().decode()

    def second_copy(self):
        """Another run of the same program in the same directory, as when the
        user starts it twice."""
        other = Program.__new__(Program)
        other.__dict__.update(self.__dict__)
        other.process = None
        other.window = None
        other.log_name = "stderr-2.log"
        self.__dict__.setdefault("others", []).append(other)
        return other

    def start(self, cwd=None, executable=None, file_size_limit=None, prefix=()):
        """prefix is put before the program's command, as setpriv or env."""
        command = [*prefix, executable or self.binary]
        if self.as_nobody and os.geteuid() != 0:
            # Run by a user without root's rights, the program already may
            # not write a read-only directory.
            os.chmod(self.dir, 0o555)
        elif self.as_nobody:
            self.prepare_for_nobody()
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       *command]
        self.log = open(os.path.join(self.root, getattr(self, "log_name", "stderr.log")), "w+")
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen(command, env=self.env, cwd=cwd or self.root,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=limit_file_size if file_size_limit else None)

    def prepare_for_nobody(self):
        # The program directory stays root's and read-only for the program;
        # its home, runtime folder and a readable copy of the X authority are
        # its own.
        os.chmod(self.dir, 0o555)
        for top, dirs, files in [*os.walk(self.home), *os.walk(self.runtime)]:
            os.chown(top, NOBODY, NOBODY)
        self.share_x_authority()

    def share_x_authority(self):
        """A copy of the X authority that another user may read, for a
        program started as that user."""
        authority = os.environ.get("XAUTHORITY")
        if authority:
            copy = os.path.join(self.root, "Xauthority")
            shutil.copyfile(authority, copy)
            os.chmod(copy, 0o644)
            self.env["XAUTHORITY"] = copy

    def windows(self, title):
        """Visible windows of this process whose title is exactly title.

        A window listed by the search may be gone by the time its name is
        asked for (a dialog closing, GTK replacing a transient window); such a
        window is simply not among the result."""
        return [w for w in self.visible_windows() if window_name(w) == title]

    def visible_windows(self):
        """The ids of this process's visible windows. A search that met a
        window being destroyed reports an X error and is asked again, so that
        an empty answer always means no window."""
        def search():
            answer = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                     str(self.process.pid), "--name", "."],
                                    capture_output=True, text=True, timeout=TIMEOUT)
            # Exit status 1 with nothing said is xdotool's "none found".
            if answer.returncode in (0, 1) and not answer.stderr.strip():
                return [answer.stdout.split()]
            return None
        return wait_until("a clean window search", search)[0]

    def wait_window(self, title, timeout=TIMEOUT):
        self.check_running()
        return wait_until(f"a window titled {title!r}",
                          lambda: self.check_running() and self.windows(title), timeout)[0]

    def wait_main_window(self, timeout=TIMEOUT):
        self.window = self.wait_window("Haruvest", timeout)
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

    def shift_click(self, window, x, y):
        xdotool("mousemove", "--window", window, x, y)
        xdotool("keydown", "shift", "click", "1", "keyup", "shift")

    def click_button(self, name):
        left, top, width, height = button_places(self.options.button_places)[name]
        self.click(self.window, left + width // 2, top + height // 2)

    def grid(self, columns=9):
        """The grid's layout once it has been drawn, with so many columns in view."""
        return wait_until("the grid to be drawn", lambda: grid_if_drawn(self.window, columns))

    def click_cell(self, col, row, shift=False, columns=9):
        """Clicks near the left edge of a cell of the grid, as laid out now."""
        x, y = self.grid(columns).cell_point(col, row)
        (self.shift_click if shift else self.click)(self.window, x, y)

    def focus(self, window):
        xdotool("windowfocus", "--sync", window)

    def key(self, window, *keys):
        self.focus(window)
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, window, text):
        give_keys(text)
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

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.log.close()

    def finish(self):
        for other in getattr(self, "others", []):
            if other.process and other.process.poll() is None:
                other.process.kill()
                other.process.wait()
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.mounted:
            subprocess.run(["umount", "-l", self.dir], check=False)
        if os.path.isdir(self.dir):
            os.chmod(self.dir, 0o755)
        shutil.rmtree(self.root, ignore_errors=True)


class Case(typing.NamedTuple):
    run: typing.Callable
    settings: dict  # the Program's keyword arguments
    timeout: int  # seconds, ctest's limit


CASES = {}


def case(timeout=120, **settings):
    """Registers the function it decorates as the case named like it, run on
    a Program made with these settings."""
    def register(function):
        name = function.__name__
        if name in CASES:
            raise ValueError(f"two cases named {name}")
        CASES[name] = Case(function, settings, timeout)
        return function
    return register


def main(argv=None):
    """Runs the case named on the command line among those registered, and
    returns the exit status for ctest; --list names them instead."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true",
                        help="print each case's name and timeout in seconds, one a line")
    parser.add_argument("--binary")
    parser.add_argument("--send-close")
    parser.add_argument("--button-places",
                        help="the program that prints where the window's buttons are")
    parser.add_argument("--write-fault-shim",
                        help="the library that slows a process's writes or makes a write, sync or "
                             "truncation fail, hang or kill")
    parser.add_argument("--read-fault-shim",
                        help="the library that makes the reads of a chosen file misbehave")
    parser.add_argument("--rename-on-link",
                        help="the helper that renames a file into place when a link appears")
    parser.add_argument("--keep", action="store_true", help="keep the program running at the end")
    parser.add_argument("--cell-mb", type=int, default=100,
                        help="size of the long cell in long_cell, in megabytes")
    parser.add_argument("--kills", type=int, default=6,
                        help="how many saves crash_during_save cuts short")
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    options = parser.parse_args(argv)
    if options.list:
        for name in sorted(CASES):
            print(name, CASES[name].timeout)
        return 0
    if not (options.binary and options.send_close and options.button_places and options.case):
        parser.error("--binary, --send-close, --button-places and a case are needed")
    check(os.environ.get("DISPLAY"), "an X display")
    chosen = CASES[options.case]
    program = None
    try:
        program = Program(options, **chosen.settings)
        chosen.run(program)
        if options.keep:
            input("press Enter to end")
    except Skipped as reason:
        print(f"{options.case}: skipped: {reason}")
        return SKIPPED
    except Failure as failure:
        print(f"{options.case}: FAILED: {failure}")
        if program.process:
            print(program.output())
        return 1
    finally:
        if program:
            program.finish()
    print(f"{options.case}: passed")
    return 0
