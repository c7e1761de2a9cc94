"""Saving the table, and what a save meets: another window's save, a kill
in the middle of writing, a full disk, a file-size limit."""
import os
import random
import time

from harness import case, check, wait_until, xdotool
from holdings import CALCULATED, CAPTIONS, LOADED, NEW_TABLE, THREE_ROWS, start_loaded


@case()
def save_new(program):
    """A first start without files, then Save: the five lines of a new table."""
    program.start()
    program.wait_main_window()
    check(not os.path.exists(program.path("Dorvanta.csv")), "no holdings file before Save")
    program.click_button("save")
    program.wait_file("Dorvanta.csv", NEW_TABLE)
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


@case(files={"Dorvanta.csv": THREE_ROWS})
def two_windows(program):
    """Two windows on one folder. The first saves an edit; the second's save
    then asks before it overwrites that: No, the default, writes nothing and
    keeps the window with its edit, also when asked at close; Yes overwrites,
    and the first save's file is kept in backup/."""
    first = program
    start_loaded(first, keep_file=True)
    second = program.second_copy()
    start_loaded(second, keep_file=True)

    # Both windows stand in the middle of the screen, the second on top; the
    # one not in use is taken off the screen while the other is used.
    second.click_cell(2, 2)
    second.type(second.window, "B")
    xdotool("windowunmap", "--sync", second.window)

    first.click_cell(2, 1)
    first.type(first.window, "A")
    first.click_button("save")
    by_first = THREE_ROWS.replace("3,1111,甲,", "3,1111,A,")
    first.wait_file("Dorvanta.csv", by_first)
    xdotool("windowunmap", "--sync", first.window)
    xdotool("windowmap", "--sync", second.window)

    second.click_button("save")
    question = second.wait_window("Confirmation")
    second.key(question, "Return")
    wait_until("the question to close", lambda: not second.windows("Confirmation"))
    check(first.read("Dorvanta.csv") == by_first, "the first window's save untouched")

    second.close()
    question = second.wait_window("Confirmation")
    second.key(question, "Return")  # 保存
    question = wait_until("the question about the other program's change",
                          lambda: second.windows("Confirmation"))[0]
    second.key(question, "Return")  # No
    wait_until("the question to close", lambda: not second.windows("Confirmation"))
    check(second.windows("Haruvest") == [second.window], "the second window stays open")
    check(first.read("Dorvanta.csv") == by_first, "the first window's save untouched")

    second.click_button("save")
    question = second.wait_window("Confirmation")
    second.key(question, "Tab", "Return")  # Yes
    by_second = THREE_ROWS.replace("1,2222,乙,", "1,2222,B,")
    second.wait_file("Dorvanta.csv", by_second)
    # Without the folder's own hidden list of what it keeps.
    kept = sorted((name for name in os.listdir(first.path("backup")) if not name.startswith(".")),
                  key=lambda name: os.path.getmtime(first.path("backup/" + name)))
    check([first.read("backup/" + name) for name in kept] == [THREE_ROWS, by_first],
          f"the replaced files kept in backup/: {kept}")
    second.close()
    check(second.wait_exit() == 0, "the second window ends")
    second.log.close()


def large_table(rows, line_end):
    """A table of many holdings whose save gives the same text with LF line
    ends: the file as read and the file as saved differ in every line. The
    cells repeat a few texts, which keeps the start-up's fitting of the
    columns short."""
    lines = [CAPTIONS.rstrip("\n")] + [
        f",{1000 + i % 50},見本{i % 7},{100 + i % 50},2500,60,,," for i in range(1, rows)]
    return (line_end.join(lines) + line_end).encode()


@case()
def crash_during_save(program):
    """Save pressed, then kill -9 at moments spread across the writing of the
    file, many times: after every kill the file holds the whole old text or
    the whole new one, never a mix. The write-fault library slows each write
    of the save as a slow disk would, so that the writing lasts long enough
    for the kills to land in it, and some must have: the file being written
    was left part written."""
    old = large_table(200_000, "\r\n")
    new = old.replace(b"\r\n", b"\n")
    csv = program.path("Dorvanta.csv")
    hidden = program.path(".Dorvanta.csv.saving")
    check(program.options.write_fault_shim, "the write-fault library (--write-fault-shim)")
    # About a second for the table's 6 MB.
    program.env.update(LD_PRELOAD=program.options.write_fault_shim,
                       HARUVEST_FAULT_DIR=program.dir, HARUVEST_FAULT_WRITE_DELAY="150000")

    def put_old_text():
        with open(csv, "wb") as f:
            f.write(old)
        return os.stat(csv).st_mtime_ns

    def save_until_writing(old_mtime):
        """Presses Save and returns as soon as the file system shows the
        save writing: a new hidden file, or the file itself changed. The old
        text put back differs from what the window saved last, so the save
        asks first whether to overwrite it: Yes."""
        program.click_button("save")
        asked = []

        def writing():
            if not asked and program.windows("Confirmation"):
                program.key(program.windows("Confirmation")[0], "Tab", "Return")
                asked.append(True)
            return os.path.exists(hidden) or os.stat(csv).st_mtime_ns != old_mtime
        wait_until("the save to start writing", writing, timeout=60)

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
    wait_until("the first save to end", lambda: read_csv() == new, timeout=60)
    writing_time = time.monotonic() - writing_began
    mtime = put_old_text()

    kills = program.options.kills
    found = {"old": 0, "new": 0, "part written": 0}
    for kill in range(kills):
        if kill > 0:
            mtime = put_old_text()
            program.start()
            program.wait_main_window()
        save_until_writing(mtime)
        # Each kill in its own share of the writing, at a random point in it.
        time.sleep(writing_time * (kill + random.random()) / kills)
        program.kill()
        content = read_csv()
        check(content in (old, new), f"a torn file of {len(content)} bytes after a kill")
        found["old" if content == old else "new"] += 1
        found["part written"] += os.path.exists(hidden) and 0 < os.path.getsize(hidden) < len(new)
    print(f"writing took {writing_time:.3f} s; {kills} kills, 0 torn: {found['old']} left the "
          f"old text, {found['new']} the new; {found['part written']} left a part-written "
          "hidden file")
    check(found["part written"] >= kills // 2,
          f"at least {kills // 2} of the {kills} kills in the middle of the writing")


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


@case(files={"Dorvanta.csv": LOADED}, small_disk=True)
def full_disk_on_save(program):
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


@case(files={"Dorvanta.csv": LOADED})
def size_limit_on_save(program):
    """Under a file-size limit (ulimit -f) too small for the table, Save
    shows the error instead of ending the program, and keeps the old file."""
    program.start(file_size_limit=len(LOADED.encode()) - 10)
    program.wait_main_window()
    fail_save_and_check_old_file(program)
