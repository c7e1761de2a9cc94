"""Saves that write Dorvanta.csv in place (it has a second hard link) meeting
a kill part-way, a write that fails and cannot be undone, and another
program's file renamed in while the save writes: what the window says, and
what the files hold afterwards."""
import os
import subprocess

from cases_backup import end_and_unmount, mount_image, version_files
from harness import Skipped, case, check, wait_until
from holdings import CAPTIONS

# Lines of fewer than nine fields, which the save writes out in full: the
# saved text is longer than the file it replaces.
SHORT = CAPTIONS + "".join(f"{i},{1000 + i},見本{i % 7}\n" for i in range(1, 2001))
SAVED = CAPTIONS + "".join(f"{i},{1000 + i},見本{i % 7},,,,,,\n" for i in range(1, 2001))


def fault_prefix(program, **faults):
    """The command prefix that starts the program with the write-fault library
    loaded, set to strike the calls on Dorvanta.csv itself."""
    if not program.options.write_fault_shim:
        raise Skipped("no write-fault library given")
    settings = {"HARUVEST_FAULT_DIR": program.dir, "HARUVEST_FAULT_MATCH": program.path("Dorvanta.csv"),
                **faults}
    # A program built with AddressSanitizer wants its runtime loaded first.
    asan = os.environ.get("ASAN_OPTIONS", "")
    return ("env", f"LD_PRELOAD={program.options.write_fault_shim}",
            f"ASAN_OPTIONS={asan + ':' if asan else ''}verify_asan_link_order=0",
            *(f"{name}={value}" for name, value in settings.items()))


def in_place(program, text):
    with open(program.path("Dorvanta.csv"), "w", encoding="utf-8", newline="") as f:
        f.write(text)
    os.link(program.path("Dorvanta.csv"), program.path("link.csv"))


@case()
def torn_save_is_noticed_at_the_next_start(program):
    """Killed in the middle of writing the file in place: the next start asks
    before anything else whether to load the complete earlier table from
    backup/; the file is left as it is until the user has answered, and OK
    puts the earlier table in the window, which a save then writes whole."""
    in_place(program, SHORT)
    program.start(prefix=fault_prefix(program, HARUVEST_FAULT_CALL="pwrite", HARUVEST_FAULT_AT=1,
                                      HARUVEST_FAULT_KILL=1))
    program.wait_main_window()
    program.click_button("save")
    program.process.wait(timeout=60)
    program.log.close()
    torn = program.read("Dorvanta.csv")
    check(torn not in (SHORT, SAVED), "a torn file after the kill")
    check(list(version_files(program).values()) == [SHORT.encode()], "the old text in backup/")

    program.start()
    question = program.wait_window("Confirmation")
    check(program.read("Dorvanta.csv") == torn, "nothing replaced before the answer")
    program.key(question, "Return")
    program.wait_main_window()
    check(program.read("Dorvanta.csv") == torn, "loading the version replaced nothing")
    program.click_button("save")
    program.wait_file("Dorvanta.csv", SAVED)
    check(program.read("link.csv") == SAVED, "written in place, the link too")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    program.log.close()

    program.start()
    program.wait_main_window()
    check(not program.windows("Confirmation"), "a whole file asks nothing")


@case()
def failed_put_back_keeps_the_copy_and_a_retry_asks_nothing(program):
    """The write in place fails at its truncation, and putting the old text
    back fails the same way: the file is the old text with the new one's tail,
    the error is shown, the copy of the old text stays in backup/, and 保存
    again writes the table without asking about another program."""
    in_place(program, SHORT)
    program.start(prefix=fault_prefix(program, HARUVEST_FAULT_CALL="ftruncate",
                                      HARUVEST_FAULT_AT=1, HARUVEST_FAULT_COUNT=2))
    program.wait_main_window()
    program.click_button("save")
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    wait_until("the dialog to close", lambda: not program.windows("haruvest"))
    left = program.read("Dorvanta.csv")
    check(left.startswith(SHORT) and left != SHORT, "the old text with the new one's tail")
    check(SHORT.encode() in version_files(program).values(), "the old text kept in backup/")

    program.click_button("save")
    program.wait_file("Dorvanta.csv", SAVED)
    check(not program.windows("Confirmation"), "no question about another program")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


@case()
def file_renamed_in_during_a_save_is_kept_and_asked_about(program):
    """Another program renames its file over Dorvanta.csv the moment the save
    has linked the old one into backup/ (on ext4, where each step takes its
    real time): the save asks as for any change by another program; No
    leaves that file at its name, the old text stays in backup/, and Yes
    then saves over it, keeping it in backup/ too."""
    if not program.options.rename_on_link:
        raise Skipped("no rename helper given")
    mount_image(program, ["mkfs.ext4", "-q", "-F"], ["mount", "-o", "loop"], "ext4")
    try:
        with open(program.path("Dorvanta.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(SHORT)
        os.mkdir(program.path("backup"))
        other_text = CAPTIONS + "1,9999,他\n"
        other = program.path(".other-program.tmp")
        with open(other, "w", encoding="utf-8", newline="") as f:
            f.write(other_text)
        program.start()
        program.wait_main_window()
        helper = subprocess.Popen([program.options.rename_on_link, program.path("backup"),
                                   "Dorvanta-", other, program.path("Dorvanta.csv")],
                                  stdout=subprocess.PIPE, text=True)
        try:
            check(helper.stdout.readline() == "ready\n", "the helper watches backup/")
            program.click_button("save")
            question = program.wait_window("Confirmation")
            check(helper.wait(timeout=30) == 0, "the helper renamed its file in")
        finally:
            if helper.poll() is None:
                helper.kill()
                helper.wait()
            helper.stdout.close()
        program.key(question, "Return")  # No, the default
        wait_until("the question to close", lambda: not program.windows("Confirmation"))
        check(program.read("Dorvanta.csv") == other_text, "the other program's file at its name")
        check(SHORT.encode() in version_files(program).values(), "the old text in backup/")

        program.click_button("save")
        question = program.wait_window("Confirmation")
        program.key(question, "Tab", "Return")  # Yes
        program.wait_file("Dorvanta.csv", SAVED)
        kept = version_files(program).values()
        check(SHORT.encode() in kept and other_text.encode() in kept,
              "both replaced files in backup/")
        program.close()
        check(program.wait_exit() == 0, "exit status 0")
    finally:
        end_and_unmount(program)
