#!/usr/bin/env python3
"""Drives the real program under an X server as a user would: xdotool moves
the pointer, clicks and types; the files beside the program show the result.

Usage: haruvest_e2e.py --binary PATH --send-close PATH CASE
Run it inside an X server started with -dpi 96 (tests/support/private_xvfb.py
does that in ctest).
"""
import argparse
import fcntl
import os
import random
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from polling import TIMEOUT, Failure, check, wait_until  # noqa: E402

# Centres of the buttons in window coordinates at 96 dpi: Panel1 is at the
# top, each button 75 x 35 at its left edge and 8 pixels down.
BUTTONS = {"save": 16, "add": 112, "delete": 192, "calc": 304, "import": 408}

CAPTIONS = ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
NEW_TABLE = (
    CAPTIONS + ",,,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n"
)
DEFAULT_INI = "[SBI]\n銘柄No=4\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n"
NOBODY = 65534


class Skipped(Exception):
    """The machine cannot set up what the case needs."""


SKIPPED = 77  # the exit status ctest counts as a skipped test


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

    def __init__(self, options, files=None, read_only_dir=False, small_disk=False):
        self.options = options
        self.read_only_dir = read_only_dir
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

    def start(self, cwd=None, executable=None, file_size_limit=None):
        command = [executable or self.binary]
        if self.read_only_dir:
            # The mode keeps the program out of its directory, but root writes
            # anywhere: as root, the program runs as nobody.
            os.chmod(self.dir, 0o555)
            if os.geteuid() == 0:
                self.prepare_for_nobody()
                command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                           *command]
        self.log = open(os.path.join(self.root, "stderr.log"), "w+")
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        self.process = subprocess.Popen(command, env=self.env, cwd=cwd or self.root,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=limit_file_size if file_size_limit else None)

    def prepare_for_nobody(self):
        # The program directory stays root's; the program's home and a
        # readable copy of the X authority are its own.
        for top, dirs, files in os.walk(self.home):
            os.chown(top, NOBODY, NOBODY)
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
            answer = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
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
        self.click(self.window, BUTTONS[name] + 37, 8 + 17)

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
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.mounted:
            subprocess.run(["umount", "-l", self.dir], check=False)
        # A read-only directory keeps its files from anyone but root.
        if self.read_only_dir and os.path.isdir(self.dir):
            os.chmod(self.dir, 0o755)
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


def case_started_through_link(program):
    """Started through a symbolic link elsewhere, the program keeps its files
    beside its real executable, not beside the link."""
    elsewhere = os.path.join(program.root, "elsewhere")
    os.mkdir(elsewhere)
    link = os.path.join(elsewhere, "haruvest")
    os.symlink(program.binary, link)
    program.start(executable=link)
    program.wait_main_window()
    program.click_button("save")
    program.wait_file("Dorvanta.csv", NEW_TABLE)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini beside the program")
    check(os.listdir(elsewhere) == ["haruvest"], "nothing written beside the link")


def case_close_writes_settings(program):
    """Closing writes the default settings and saves nothing."""
    program.start()
    program.wait_main_window()
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")
    check(not os.path.exists(program.path("Dorvanta.csv")), "no holdings file written")


LOADED = (
    CAPTIONS
    + '1,1234,見本,100,"2,500",60,,,\n'
    + '2,5678,例,200,"1,234"," 35.5 ",,,\n'
)
CALCULATED = (
    CAPTIONS
    + '1,1234,見本,100,"2,500",60,6000,2.40,45.8\n'
    + '2,5678,例,200,"1,234",35.5,7100,2.88,54.2\n'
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
    expected = (CAPTIONS + "1,見本商事,,,,,,,\n"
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


# Numbered out of order, as after dragging rows, so that renumbering shows.
THREE_ROWS = (
    CAPTIONS
    + "3,1111,甲,100,10,1,,,\n"
    + "1,2222,乙,2000,20,2,,,\n"
    + "2,3333,丙,50,30,3,,,\n"
)


def start_loaded(program, cwd=None, keep_file=False):
    """Starts the program on its Dorvanta.csv, then removes the file unless
    told to keep it: it was read at start-up, and every check afterwards sees
    a file that Save wrote."""
    program.start(cwd)
    window = program.wait_main_window()
    if not keep_file and os.path.exists(program.path("Dorvanta.csv")):
        os.remove(program.path("Dorvanta.csv"))
    return window


def save_and_check(program, expected):
    if os.path.exists(program.path("Dorvanta.csv")):
        os.remove(program.path("Dorvanta.csv"))
    program.click_button("save")
    program.wait_file("Dorvanta.csv", expected)


def case_add_rows(program):
    """Rows 2 to 3 selected downward: Add puts two blank rows at row 3, the
    current row, and numbers every row anew."""
    start_loaded(program)
    program.click_cell(1, 2)
    program.click_cell(2, 3, shift=True)
    program.click_button("add")
    save_and_check(program, CAPTIONS + "1,1111,甲,100,10,1,,,\n2,2222,乙,2000,20,2,,,\n"
                   "3,,,,,,,,\n4,,,,,,,,\n5,3333,丙,50,30,3,,,\n")


def delete_rows_1_and_2(program, answer):
    """Selects rows 2 to 1 upward, presses Delete and answers the question."""
    start_loaded(program)
    program.click_cell(1, 2)
    program.click_cell(2, 1, shift=True)
    program.click_button("delete")
    dialog = program.wait_window("Confirmation")
    program.key(dialog, answer)
    wait_until("the question to close", lambda: not program.windows("Confirmation"))


def case_delete_confirmed(program):
    """OK removes the selected rows; the row left is numbered 1."""
    delete_rows_1_and_2(program, "Return")
    save_and_check(program, CAPTIONS + "1,3333,丙,50,30,3,,,\n")


def case_delete_cancelled(program):
    """Escape keeps every row, and the numbers as they were."""
    delete_rows_1_and_2(program, "Escape")
    save_and_check(program, THREE_ROWS)


def case_sort_by_caption(program):
    """A number cell sorts nothing; the caption 保有株数 orders the rows by
    shares, largest first, and numbers them anew."""
    start_loaded(program)
    program.click_cell(0, 2)
    save_and_check(program, THREE_ROWS)
    program.click_cell(3, 0)
    save_and_check(program, CAPTIONS + "1,2222,乙,2000,20,2,,,\n2,1111,甲,100,10,1,,,\n"
                   "3,3333,丙,50,30,3,,,\n")


def broker_line(code, name, shares, price, dividend):
    """One holding as the broker writes it: the interesting fields at the
    default positions 4, 5, 8, 10 and 35 among 36 fields."""
    fields = [f"f{i}" for i in range(36)]
    fields[4], fields[5], fields[8], fields[10], fields[35] = code, name, shares, price, dividend
    return ",".join(fields)


BROKER_HEADER = ",".join(f"見出し{i}" for i in range(36))


def import_through_chooser(program, broker_files, answer, keep_file=False):
    """Starts the program in a directory of broker files, presses Import and
    answers the file chooser: a file name to type, or None to press Escape.

    GTK 2's chooser opens in its recently-used view, where typing goes
    nowhere; these are the user's own chooser settings that open it on the
    working directory with the location entry shown instead."""
    settings = os.path.join(program.home, ".config", "gtk-2.0")
    os.makedirs(settings)
    with open(os.path.join(settings, "gtkfilechooser.ini"), "w") as f:
        f.write("[Filechooser Settings]\nLocationMode=filename-entry\n"
                "ShowHidden=false\nStartupMode=cwd\n")
    directory = os.path.join(program.root, "broker")
    os.mkdir(directory)
    for name, content in broker_files.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(content)
    start_loaded(program, cwd=directory, keep_file=keep_file)
    program.click_button("import")
    chooser = program.wait_window("Open existing file")
    if answer is None:
        program.key(chooser, "Escape")
    else:
        # The entry may already hold the name of the file listed first.
        program.key(chooser, "ctrl+a")
        program.type(chooser, answer)
        program.key(chooser, "Return")
    wait_until("the chooser to close", lambda: not program.windows("Open existing file"))


# Listed before the broker file. Once the folder has loaded, the chooser puts
# the name of the first file listed into its entry by itself, so only a typed
# name that really reached the entry imports the broker file.
DECOY = (BROKER_HEADER + "\n" + broker_line("9999", "誤", "1", "1", "1") + "\n").encode()


def case_import_file(program):
    """The chosen broker file replaces every row: five of its fields per line,
    the price without its separators, the first line skipped."""
    broker = "\r\n".join([
        BROKER_HEADER,
        broker_line("1301", '"Acme Trading"', '"1,000"', '"1,234,567"', "35.5"),
        broker_line("7203", "トヨタ", "200", "2500", "60"),
    ]) + "\r\n"
    import_through_chooser(program, {"holdings.csv": broker.encode(), "a_decoy.csv": DECOY},
                           "holdings.csv")
    save_and_check(program, CAPTIONS + '1,1301,"Acme Trading","1,000",1234567,35.5,,,\n'
                   "2,7203,トヨタ,200,2500,60,,,\n")


def case_import_shift_jis(program):
    """The broker writes Shift_JIS; the table, and so the saved file, holds
    UTF-8."""
    name = "ソニー　株".encode("cp932")
    check(name == bytes.fromhex("835c836a815b81408a94"), "the Shift_JIS bytes of the name")
    broker = (BROKER_HEADER + "\r\n" + broker_line("6758", "ソニー　株", "100", "12000", "75")
              + "\r\n").encode("cp932")
    import_through_chooser(program, {"holdings.csv": broker, "a_decoy.csv": DECOY},
                           "holdings.csv")
    save_and_check(program, CAPTIONS + "1,6758,ソニー　株,100,12000,75,,,\n")


def case_import_cancelled(program):
    """Escape in the chooser leaves the table as it was, numbers included."""
    import_through_chooser(program, {"holdings.csv": DECOY}, None)
    save_and_check(program, THREE_ROWS)


def file_state(program, name):
    """The bytes of a file and when and where they were last written."""
    info = os.stat(program.path(name))
    return program.read(name), info.st_mtime_ns, info.st_ino


def case_failed_import_then_save(program):
    """A broker file whose last line is blank fails to import and leaves the
    table whole: Save then writes the holdings file byte for byte as it was,
    and a close has no change to ask about."""
    broker = (BROKER_HEADER + "\r\n" + broker_line("7203", "トヨタ", "200", "2500", "60")
              + "\r\n\r\n").encode()
    import_through_chooser(program, {"holdings.csv": broker, "a_decoy.csv": DECOY},
                           "holdings.csv", keep_file=True)
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    wait_until("the dialog to close", lambda: not program.windows("haruvest"))
    before = file_state(program, "Dorvanta.csv")
    program.click_button("save")
    wait_until("the save", lambda: file_state(program, "Dorvanta.csv")[1:] != before[1:])
    check(program.read("Dorvanta.csv") == THREE_ROWS, "the holdings file as it was")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


def case_locked_at_start(program):
    """Another process holds Dorvanta.csv locked while the program starts: the
    load fails, and Save asks before it replaces the file. No, the default,
    writes nothing; Yes saves the table as it is, and then no more question."""
    with open(program.path("Dorvanta.csv"), "rb") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        program.start()
        dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    program.wait_main_window()
    before = file_state(program, "Dorvanta.csv")

    program.click_button("save")
    question = program.wait_window("Confirmation")
    program.key(question, "Return")
    wait_until("the question to close", lambda: not program.windows("Confirmation"))
    # The handlers run one at a time: the question shown again means the
    # first save has ended.
    program.click_button("save")
    question = program.wait_window("Confirmation")
    check(file_state(program, "Dorvanta.csv") == before, "the holdings file untouched")

    program.key(question, "Tab", "Return")
    program.wait_file("Dorvanta.csv", ",,,,,,,,\n" * 5)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


def peak_memory(process):
    """The most resident memory the process has had, in bytes."""
    with open(f"/proc/{process.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise Failure("no VmHWM in the process status")


def wait_bytes(program, name, content):
    """Waits until the file holds exactly these bytes; the size is checked
    first, so a large file is read once it is complete."""
    path = program.path(name)

    def written():
        if not os.path.exists(path) or os.path.getsize(path) != len(content):
            return False
        with open(path, "rb") as f:
            return f.read() == content
    wait_until(f"{name} to hold the expected {len(content)} bytes", written, timeout=120)


def case_long_cell(program):
    """A name of many megabytes loads, shows, and is saved back byte for byte
    after another cell was edited, while the program's peak memory stays a
    small multiple of the file's size."""
    empty = Program(program.options)
    try:
        empty.start()
        empty.wait_main_window()
        empty.grid()
        baseline = peak_memory(empty.process)
    finally:
        empty.finish()

    unit = "長い銘柄名Haruvest".encode()
    name = unit * (program.options.cell_mb * 1024 * 1024 // len(unit))
    head = CAPTIONS.encode() + b"1,1234," + name + b",100,2500,60,,,\n"
    loaded = head + "2,5678,例,200,1234,35,,,\n".encode()
    with open(program.path("Dorvanta.csv"), "wb") as f:
        f.write(loaded)

    started = time.monotonic()
    program.start()
    # Reading and splitting 100 MB takes seconds on a loaded machine.
    program.wait_main_window(timeout=120)
    # The long name fills the width: the number, code and name columns show.
    layout = wait_until("the grid to be drawn",
                        lambda: grid_if_drawn(program.window, 3), timeout=120)
    shown = time.monotonic() - started
    width, height, pixels = screenshot(program.window)
    y = GridLayout.TOP + layout.row_height
    colours = {bytes(pixels[(row * width + x) * 3:(row * width + x) * 3 + 3])
               for row in range(y + 2, y + layout.row_height - 2)
               for x in range(layout.lefts[2] + 2, width - 2)}
    check(len(colours) > 10, f"the name drawn in its cell, not {len(colours)} colours")

    os.remove(program.path("Dorvanta.csv"))
    program.click_cell(1, 2, columns=3)
    program.type(program.window, "9999")
    started = time.monotonic()
    program.click_button("save")
    wait_bytes(program, "Dorvanta.csv", head + "2,9999,例,200,1234,35,,,\n".encode())
    saved = time.monotonic() - started
    peak = peak_memory(program.process)
    megabyte = 1024 * 1024
    print(f"long_cell: a {len(loaded) / megabyte:.0f} MB file shown after {shown:.1f} s, "
          f"saved in {saved:.1f} s; peak memory {peak / megabyte:.0f} MB, "
          f"{baseline / megabyte:.0f} MB with an empty table")
    # Loading holds the file's bytes, the field split from its line and the
    # cell the field is stored in at once; saving the table and the bytes to
    # write: three times the file, and a little room.
    check(peak - baseline <= 3.5 * len(loaded),
          f"peak memory {peak} within three and a half times the file's {len(loaded)} "
          f"bytes above the {baseline} of an empty table")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


def large_table(rows, line_end):
    """A table of many holdings whose save gives the same text with LF line
    ends: the file as read and the file as saved differ in every line. The
    cells repeat a few texts, which keeps the start-up's fitting of the
    columns short."""
    lines = [CAPTIONS.rstrip("\n")] + [
        f",{1000 + i % 50},見本{i % 7},{100 + i % 50},2500,60,,," for i in range(1, rows)]
    return (line_end.join(lines) + line_end).encode()


def case_crash_during_save(program):
    """Save pressed, then kill -9 at a random moment while the file is being
    written, many times: after every kill the file holds the whole old text
    or the whole new one, never a mix."""
    old = large_table(200_000, "\r\n")
    new = old.replace(b"\r\n", b"\n")
    csv = program.path("Dorvanta.csv")
    hidden = program.path(".Dorvanta.csv.saving")

    def put_old_text():
        with open(csv, "wb") as f:
            f.write(old)
        return os.stat(csv).st_mtime_ns

    def save_until_writing(old_mtime):
        """Presses Save and returns as soon as the file system shows the
        save writing: a new hidden file, or the file itself changed."""
        program.click_button("save")
        end = time.monotonic() + 60
        while not (os.path.exists(hidden) or os.stat(csv).st_mtime_ns != old_mtime):
            check(time.monotonic() < end, "the save to start writing")

    def read_csv():
        with open(csv, "rb") as f:
            return f.read()

    # One whole save first: how long the writing lasts. The same program then
    # saves once more over the old text, to be killed like every later one.
    mtime = put_old_text()
    program.start()
    program.wait_main_window()
    save_until_writing(mtime)
    writing_began = time.monotonic()
    # The new text is shorter: the file has its length once the save is done.
    while os.stat(csv).st_size != len(new):
        check(time.monotonic() < writing_began + 60, "the first save to end")
    writing_time = time.monotonic() - writing_began
    check(read_csv() == new, "the new text after the first save")
    mtime = put_old_text()

    found = {"old": 0, "new": 0, "mid-write": 0}
    for kill in range(program.options.kills):
        if kill > 0:
            mtime = put_old_text()
            program.start()
            program.wait_main_window()
        save_until_writing(mtime)
        time.sleep(random.uniform(0, writing_time * 1.2))
        program.kill()
        found["mid-write"] += os.path.exists(hidden)
        content = read_csv()
        check(content in (old, new), f"a torn file of {len(content)} bytes after a kill")
        found["old" if content == old else "new"] += 1
    print(f"writing took {writing_time:.3f} s; {program.options.kills} kills, 0 torn: "
          f"{found['old']} left the old text, {found['new']} the new; {found['mid-write']} "
          "found a half-written hidden file")


def start_and_close_past_fifo(program, name):
    """A FIFO in the place of one of the program's files does not hang the
    start: the error shows at once, OK gives the window, the window closes,
    and the FIFO stays as it was."""
    os.mkfifo(program.path(name))
    program.start()
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    program.wait_main_window()
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(stat.S_ISFIFO(os.lstat(program.path(name)).st_mode), "still a FIFO")


def case_fifo_as_holdings_file(program):
    """A FIFO named Dorvanta.csv: the settings are still written at close."""
    start_and_close_past_fifo(program, "Dorvanta.csv")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


def case_fifo_as_settings_file(program):
    """A FIFO named Haruvest.ini: the close writes no settings over it."""
    start_and_close_past_fifo(program, "Haruvest.ini")


def fail_save_and_check_old_file(program):
    """Save fails with the error dialog; the old file is whole, no hidden
    file is left, and the program goes on."""
    program.click_button("save")
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    wait_until("the dialog to close", lambda: not program.windows("haruvest"))
    program.check_running()
    check(program.read("Dorvanta.csv") == LOADED, "the old holdings file whole")
    check(not os.path.exists(program.path(".Dorvanta.csv.saving")), "no hidden file left")


def case_full_disk_on_save(program):
    """On a full disk Save shows the error and keeps the old file; once
    there is room again the same table is saved."""
    program.start()
    program.wait_main_window()
    program.click_button("calc")
    program.fill_disk()
    fail_save_and_check_old_file(program)
    os.remove(program.path("filler"))
    program.click_button("save")
    program.wait_file("Dorvanta.csv", CALCULATED)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


def edit_then_close(program):
    """Loads THREE_ROWS, types Z over the name of row 1, then asks the window
    to close; returns the question about unsaved changes."""
    start_loaded(program, keep_file=True)
    program.click_cell(2, 1)
    program.type(program.window, "Z")
    program.close()
    return program.wait_window("Confirmation")


EDITED = THREE_ROWS.replace("3,1111,甲,", "3,1111,Z,")


def case_close_save(program):
    """保存, the default, saves the edit and closes."""
    question = edit_then_close(program)
    program.key(question, "Return")
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Dorvanta.csv") == EDITED, "the edit saved")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


def case_close_dont_save(program):
    """保存しない closes without saving."""
    question = edit_then_close(program)
    program.key(question, "Tab", "Return")
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Dorvanta.csv") == THREE_ROWS, "the holdings file as it was")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


def case_close_cancel(program):
    """Escape, or キャンセル, keeps the window and writes nothing; the next
    close asks again."""
    question = edit_then_close(program)
    before = file_state(program, "Dorvanta.csv")
    program.key(question, "Escape")
    wait_until("the question to close", lambda: not program.windows("Confirmation"))
    program.close()
    question = program.wait_window("Confirmation")
    program.key(question, "Tab", "Tab", "Return")
    wait_until("the question to close", lambda: not program.windows("Confirmation"))
    program.close()
    program.wait_window("Confirmation")
    check(program.windows("Haruvest") == [program.window], "the window stays open")
    check(file_state(program, "Dorvanta.csv") == before, "the holdings file untouched")
    check(not os.path.exists(program.path("Haruvest.ini")), "no settings written")


def case_close_after_undone_edit(program):
    """An edit that gives the cell its text back is no change: the close asks
    nothing."""
    start_loaded(program, keep_file=True)
    program.click_cell(1, 2)
    program.type(program.window, "2")
    program.close()
    question = program.wait_window("Confirmation")
    program.key(question, "Escape")
    wait_until("the question to close", lambda: not program.windows("Confirmation"))
    program.click_cell(1, 3)
    program.click_cell(1, 2)
    program.type(program.window, "2222")
    program.close()
    check(program.wait_exit() == 0, "exit status 0 without a question")
    check(program.read("Dorvanta.csv") == THREE_ROWS, "the holdings file as it was")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


PRICES = (
    CAPTIONS
    + "1,1111,甲,100,180.2,1,,,\n"
    + '2,2222,乙,100,"7,850",2,,,\n'
    + '3,3333,丙,100,"12,000",3,,,\n'
    + "4,4444,丁,100,999,4,,,\n"
)


def case_sort_prices_with_separators(program):
    """The caption 取得単価 orders prices written with thousands separators
    by the number they show."""
    start_loaded(program)
    program.click_cell(4, 0)
    save_and_check(program, CAPTIONS + '1,3333,丙,100,"12,000",3,,,\n'
                   '2,2222,乙,100,"7,850",2,,,\n3,4444,丁,100,999,4,,,\n'
                   "4,1111,甲,100,180.2,1,,,\n")


def case_size_limit_on_save(program):
    """Under a file-size limit (ulimit -f) too small for the table, Save
    shows the error instead of ending the program, and keeps the old file."""
    program.start(file_size_limit=len(LOADED.encode()) - 10)
    program.wait_main_window()
    fail_save_and_check_old_file(program)


CASES = {
    "save_new": (case_save_new, {}),
    "started_through_link": (case_started_through_link, {}),
    "close_writes_settings": (case_close_writes_settings, {}),
    "load_calculate_save": (case_load_calculate_save, {"files": {"Dorvanta.csv": LOADED}}),
    "type_japanese": (case_type_japanese, {}),
    "empty_file_dialog": (case_empty_file_dialog, {}),
    "abort_ends_at_once": (case_abort_ends_at_once, {}),
    "read_only_directory": (case_read_only_directory, {"read_only_dir": True}),
    "add_rows": (case_add_rows, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "delete_confirmed": (case_delete_confirmed, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "delete_cancelled": (case_delete_cancelled, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "sort_by_caption": (case_sort_by_caption, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "import_file": (case_import_file, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "import_shift_jis": (case_import_shift_jis, {}),
    "import_cancelled": (case_import_cancelled, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "failed_import_then_save": (case_failed_import_then_save,
                                {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "locked_at_start": (case_locked_at_start, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "close_save": (case_close_save, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "close_dont_save": (case_close_dont_save, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "close_cancel": (case_close_cancel, {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "close_after_undone_edit": (case_close_after_undone_edit,
                                {"files": {"Dorvanta.csv": THREE_ROWS}}),
    "sort_prices_with_separators": (case_sort_prices_with_separators,
                                    {"files": {"Dorvanta.csv": PRICES}}),
    "long_cell": (case_long_cell, {}),
    "crash_during_save": (case_crash_during_save, {}),
    "fifo_as_holdings_file": (case_fifo_as_holdings_file, {}),
    "fifo_as_settings_file": (case_fifo_as_settings_file, {}),
    "full_disk_on_save": (case_full_disk_on_save,
                          {"files": {"Dorvanta.csv": LOADED}, "small_disk": True}),
    "size_limit_on_save": (case_size_limit_on_save, {"files": {"Dorvanta.csv": LOADED}}),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--send-close", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the program running at the end")
    parser.add_argument("--cell-mb", type=int, default=100,
                        help="size of the long cell in long_cell, in megabytes")
    parser.add_argument("--kills", type=int, default=6,
                        help="how many saves crash_during_save cuts short")
    parser.add_argument("case", choices=sorted(CASES))
    options = parser.parse_args()
    check(os.environ.get("DISPLAY"), "an X display")
    function, settings = CASES[options.case]
    program = None
    try:
        program = Program(options, **settings)
        function(program)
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


if __name__ == "__main__":
    sys.exit(main())
