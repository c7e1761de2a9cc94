"""Closing the window: the settings written, the question about unsaved
changes and its three answers, and a directory the user may not write."""
import os

from harness import case, check, wait_until
from holdings import DEFAULT_INI, THREE_ROWS, file_state, start_loaded


@case()
def close_writes_settings(program):
    """Closing writes the default settings and saves nothing."""
    program.start()
    program.wait_main_window()
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")
    check(not os.path.exists(program.path("Dorvanta.csv")), "no holdings file written")


@case(as_nobody=True)
def read_only_directory(program):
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


@case(files={"Haruvest.ini": DEFAULT_INI, "Dorvanta.csv": THREE_ROWS}, as_nobody=True)
def settings_unchanged_in_read_only_directory(program):
    """In a directory the user may not write, a settings file that already
    holds what the close writes lets the window close."""
    program.start()
    program.wait_main_window()
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "the settings file as it was")


def edit_then_close(program):
    """Loads THREE_ROWS, types Z over the name of row 1, then asks the window
    to close; returns the question about unsaved changes."""
    start_loaded(program, keep_file=True)
    program.click_cell(2, 1)
    program.type(program.window, "Z")
    program.close()
    return program.wait_window("Confirmation")


EDITED = THREE_ROWS.replace("3,1111,甲,", "3,1111,Z,")


@case(files={"Dorvanta.csv": THREE_ROWS})
def close_save(program):
    """保存, the default, saves the edit and closes."""
    question = edit_then_close(program)
    program.key(question, "Return")
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Dorvanta.csv") == EDITED, "the edit saved")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


@case(files={"Dorvanta.csv": THREE_ROWS})
def close_dont_save(program):
    """保存しない closes without saving."""
    question = edit_then_close(program)
    program.key(question, "Tab", "Return")
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Dorvanta.csv") == THREE_ROWS, "the holdings file as it was")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")


@case(files={"Dorvanta.csv": THREE_ROWS})
def close_cancel(program):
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


@case(files={"Dorvanta.csv": THREE_ROWS})
def close_after_undone_edit(program):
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


@case()
def kill_during_the_settings_save(program):
    """A kill while the close writes Haruvest.ini leaves the hidden file of
    that save beside it; the next start clears it away before the window
    shows, and that run's close writes the settings as usual."""
    check(program.options.write_fault_shim, "the write-fault library")
    leftover = program.path(".Haruvest.ini.saving")
    struck = os.path.join(program.root, "struck")
    asan = program.env.get("ASAN_OPTIONS")
    # The close's first flush in the program's folder is that of the new
    # settings file, before it is renamed into place; it never returns.
    program.start(prefix=(
        "env", f"LD_PRELOAD={program.options.write_fault_shim}",
        f"HARUVEST_FAULT_DIR={program.dir}", "HARUVEST_FAULT_CALL=fsync", "HARUVEST_FAULT_AT=1",
        "HARUVEST_FAULT_HANG=1", f"HARUVEST_FAULT_STRUCK={struck}",
        "ASAN_OPTIONS=" + (asan + ":" if asan else "") + "verify_asan_link_order=0"))
    program.wait_main_window()
    program.close()
    wait_until("the settings save to be under way", lambda: os.path.exists(struck))
    program.kill()
    check(os.path.exists(leftover), "the killed save's hidden file left behind")
    check(not os.path.exists(program.path("Haruvest.ini")), "no settings file yet")

    program.start()
    program.wait_main_window()
    check(not os.path.exists(leftover), "the hidden file cleared at the start")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Haruvest.ini") == DEFAULT_INI, "default Haruvest.ini")
    check(not os.path.exists(leftover), "nothing left beside it")
