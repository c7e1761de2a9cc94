"""Starting the program: where it keeps its files, and what a start meets in
their place (an empty file, a held lock, a FIFO)."""
import fcntl
import os
import stat

from harness import case, check, wait_until
from holdings import DEFAULT_INI, NEW_TABLE, THREE_ROWS, file_state


@case()
def started_through_link(program):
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


@case()
def empty_file_dialog(program):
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


@case()
def abort_ends_at_once(program):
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


@case(files={"Dorvanta.csv": THREE_ROWS})
def locked_at_start(program):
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


@case()
def fifo_as_holdings_file(program):
    """A FIFO named Dorvanta.csv: the settings are still written at close."""
    start_and_close_past_fifo(program, "Dorvanta.csv")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


@case()
def fifo_as_settings_file(program):
    """A FIFO named Haruvest.ini: the close writes no settings over it."""
    start_and_close_past_fifo(program, "Haruvest.ini")
