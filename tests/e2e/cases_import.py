"""Importing the broker's holdings file through the file chooser."""
import os
import threading
import time

from harness import case, check, wait_until
from holdings import CAPTIONS, DEFAULT_INI, THREE_ROWS, file_state, save_and_check, start_loaded


def broker_line(code, name, shares, price, dividend):
    """One holding as the broker writes it: the interesting fields at the
    default positions 4, 5, 8, 10 and 35 among 36 fields."""
    fields = [f"f{i}" for i in range(36)]
    fields[4], fields[5], fields[8], fields[10], fields[35] = code, name, shares, price, dividend
    return ",".join(fields)


BROKER_HEADER = ",".join(f"見出し{i}" for i in range(36))


def import_through_chooser(program, broker_files, answer, keep_file=False, before_answer=None):
    """Starts the program in a directory of broker files, presses Import and
    answers the file chooser: a file name to type, or None to press Escape;
    before_answer, if given, is called just before the answer.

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
    if before_answer:
        before_answer()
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


@case(files={"Dorvanta.csv": THREE_ROWS})
def import_file(program):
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


@case()
def import_shift_jis(program):
    """The broker writes Shift_JIS; the table, and so the saved file, holds
    UTF-8."""
    name = "ソニー　株".encode("cp932")
    check(name == bytes.fromhex("835c836a815b81408a94"), "the Shift_JIS bytes of the name")
    broker = (BROKER_HEADER + "\r\n" + broker_line("6758", "ソニー　株", "100", "12000", "75")
              + "\r\n").encode("cp932")
    import_through_chooser(program, {"holdings.csv": broker, "a_decoy.csv": DECOY},
                           "holdings.csv")
    save_and_check(program, CAPTIONS + "1,6758,ソニー　株,100,12000,75,,,\n")


@case(files={"Dorvanta.csv": THREE_ROWS})
def import_cancelled(program):
    """Escape in the chooser leaves the table as it was, numbers included."""
    import_through_chooser(program, {"holdings.csv": DECOY}, None)
    save_and_check(program, THREE_ROWS)


@case(files={"Dorvanta.csv": THREE_ROWS})
def failed_import_then_save(program):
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


class Appender(threading.Thread):
    """Appends whole lines to a file without pause for as long as a process
    reads it, and always ahead of the point its read has reached, so that a
    read that goes on to the end of the file never meets it; it stops at the
    end of that read, or once it has appended limit bytes."""

    def __init__(self, pid, path, chunk, limit):
        super().__init__(daemon=True)
        self.pid, self.path, self.chunk, self.limit = pid, path, chunk, limit
        self.appended = 0
        self.appended_while_read = False

    def reading_fd(self):
        folder = f"/proc/{self.pid}/fd"
        for fd in os.listdir(folder):
            try:
                if os.readlink(os.path.join(folder, fd)) == self.path:
                    return fd
            except OSError:
                pass
        return None

    def position(self, fd):
        """Where the process's read of the file stands; None once it has
        closed the file."""
        try:
            if os.readlink(f"/proc/{self.pid}/fd/{fd}") != self.path:
                return None
            with open(f"/proc/{self.pid}/fdinfo/{fd}") as info:
                return int(info.readline().split()[1])
        except (OSError, ValueError, IndexError):
            return None

    def run(self):
        end = time.monotonic() + 60
        fd = None
        while fd is None and time.monotonic() < end:
            fd = self.reading_fd()
        with open(self.path, "ab", buffering=0) as out:
            while fd is not None and self.appended < self.limit:
                position = self.position(fd)
                if position is None:
                    return
                if os.fstat(out.fileno()).st_size - position < 4 * len(self.chunk):
                    self.appended += out.write(self.chunk)
                    self.appended_while_read = self.position(fd) is not None


def page_line(code):
    """A holding whose line, with its line break, fills one page of 4096
    bytes, so that a file of such lines grows by whole lines only, whatever
    moment its size is read."""
    line = broker_line(str(code), "", "100", "1000", "10")
    return broker_line(str(code), "N" * (4095 - len(line)), "100", "1000", "10") + "\n"


@case()
def import_of_a_growing_file(program):
    """Another program appends to the broker file without pause while the
    import reads it, in reads of 512 bytes: the import takes what the file
    held when it was opened and ends, and the table holds those holdings in
    order."""
    check(program.options.read_fault_shim, "the read-fault library")
    holdings = 2000
    header = BROKER_HEADER + "," + "h" * (4095 - len(BROKER_HEADER) - 1) + "\n"
    broker = header + "".join(page_line(k) for k in range(1, holdings + 1))
    path = os.path.join(program.root, "broker", "growing.csv")
    asan = program.env.get("ASAN_OPTIONS")
    program.env.update(LD_PRELOAD=program.options.read_fault_shim, HARUVEST_FAULT_FILE=path,
                       HARUVEST_FAULT_READ="short:512",
                       ASAN_OPTIONS=(asan + ":" if asan else "") + "verify_asan_link_order=0")
    limit = 64 << 20
    appender = []

    def start_appending():
        appender.append(Appender(program.process.pid, path,
                                 "".join(page_line(0) for _ in range(256)).encode(), limit))
        appender[0].start()

    import_through_chooser(program, {"growing.csv": broker.encode(), "a_decoy.csv": DECOY},
                           "growing.csv", before_answer=start_appending)
    program.click_button("save")
    wait_until("the save", lambda: os.path.exists(program.path("Dorvanta.csv")))
    appender[0].join(timeout=60)
    check(appender[0].appended_while_read, "the file grew while the import read it")
    check(appender[0].appended < limit, "the import read on as the file grew")
    rows = program.read("Dorvanta.csv").split("\n")
    check(rows[0] + "\n" == CAPTIONS and rows[-1] == "", "the captions first, a line break last")
    rows = rows[1:-1]
    check(len(rows) >= holdings, f"every holding the file held when opened, not {len(rows)}")
    for k, row in enumerate(rows[:holdings], 1):
        check(row.startswith(f"{k},{k},N"), f"row {k} in its place")
    check(all(row.startswith(f"{k},0,N") for k, row in enumerate(rows[holdings:], holdings + 1)),
          "only whole appended lines after them")
