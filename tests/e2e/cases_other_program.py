"""Another program at the files beside the window: a settings file that cannot
be read, and a holdings file changed behind the window's back."""
import os

from harness import case, check, wait_until
from holdings import THREE_ROWS, start_loaded

OTHER_TEXT = THREE_ROWS.replace("2,3333,丙,", "2,9999,丁,")


def holdings_load_past_unreadable_settings(program):
    """The error shows first; then the window holds the holdings file, which a
    save writes back unchanged, and the close writes no settings."""
    program.start()
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    program.wait_main_window()
    # Read at start-up; what the save writes is the table the window holds.
    os.remove(program.path("Dorvanta.csv"))
    program.click_button("save")
    program.wait_file("Dorvanta.csv", THREE_ROWS)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


@case(files={"Dorvanta.csv": THREE_ROWS})
def settings_file_is_a_directory(program):
    os.mkdir(program.path("Haruvest.ini"))
    holdings_load_past_unreadable_settings(program)
    check(os.listdir(program.path("Haruvest.ini")) == [], "the directory as it was")


@case(files={"Dorvanta.csv": THREE_ROWS})
def settings_file_is_a_link_loop(program):
    os.symlink("Haruvest.ini", program.path("Haruvest.ini"))
    holdings_load_past_unreadable_settings(program)
    check(os.readlink(program.path("Haruvest.ini")) == "Haruvest.ini", "the link as it was")


def replace_as_another_program(program, text):
    """Writes the text to a file of its own and renames it over Dorvanta.csv,
    as an editor or a sync tool saves."""
    other = program.path(".other-program.tmp")
    with open(other, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.rename(other, program.path("Dorvanta.csv"))


@case(files={"Dorvanta.csv": THREE_ROWS})
def close_asks_after_the_save_was_replaced(program):
    """Another program renames its text over the file right after the
    window's save: the table holds the only copy of what was saved, so the
    close asks; 保存しない leaves the other program's text."""
    start_loaded(program, keep_file=True)
    program.click_cell(2, 1)
    program.type(program.window, "Z")
    program.click_button("save")
    edited = THREE_ROWS.replace("3,1111,甲,", "3,1111,Z,")
    program.wait_file("Dorvanta.csv", edited)
    replace_as_another_program(program, OTHER_TEXT)
    program.close()
    question = program.wait_window("Confirmation")
    program.key(question, "Tab", "Return")
    check(program.wait_exit() == 0, "exit status 0")
    check(program.read("Dorvanta.csv") == OTHER_TEXT, "the other program's text")


@case(files={"Dorvanta.csv": THREE_ROWS})
def save_asks_after_a_rewrite_that_kept_size_and_time(program):
    """Another program rewrites the file in place with the same length and
    puts its modification time back (touch -r): 保存 still asks first, and
    No, the default, leaves the other program's bytes."""
    start_loaded(program, keep_file=True)
    path = program.path("Dorvanta.csv")
    before = os.stat(path)
    with open(path, "r+", encoding="utf-8", newline="") as f:
        f.write(OTHER_TEXT)
    os.utime(path, ns=(before.st_atime_ns, before.st_mtime_ns))
    check(os.stat(path).st_size == before.st_size, "the same length")
    program.click_button("save")
    question = program.wait_window("Confirmation")
    program.key(question, "Return")
    wait_until("the question to close", lambda: not program.windows("Confirmation"))
    check(program.read("Dorvanta.csv") == OTHER_TEXT, "the other program's bytes")
    backup = program.path("backup")
    check(not os.path.isdir(backup) or not [n for n in os.listdir(backup) if not n.startswith(".")],
          "nothing saved, nothing kept")
