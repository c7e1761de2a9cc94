"""Earlier versions in backup/ through the real window: failed saves keep
none, a folder that refuses renames changes none, and a FAT stick gets them."""
import glob
import os
import shutil
import subprocess

from harness import Skipped, case, check, wait_until
from holdings import CAPTIONS

# Lines of fewer than nine fields, which the save writes out in full: the
# saved text is longer than the file it replaces.
SHORT = CAPTIONS + "1,1234,見本\n" + "2,5678,例\n"
SAVED = CAPTIONS + "1,1234,見本,,,,,,\n" + "2,5678,例,,,,,,\n"


def version_files(program):
    folder = program.path("backup")
    if not os.path.isdir(folder):
        return {}
    versions = {}
    for name in os.listdir(folder):
        if not name.startswith("."):
            with open(os.path.join(folder, name), "rb") as f:
                versions[name] = f.read()
    return versions


def save_failing(program):
    program.click_button("save")
    dialog = program.wait_window("haruvest")
    program.key(dialog, "Return")
    wait_until("the dialog to close", lambda: not program.windows("haruvest"))


@case(files={"Dorvanta.csv": SHORT})
def failed_saves_keep_no_version(program):
    """A second hard link makes the save write in place; a file-size limit
    that the old text fits and the new does not fails it. Each failed save
    leaves backup/ as it was, and the old file whole."""
    os.link(program.path("Dorvanta.csv"), program.path("link.csv"))
    program.start(file_size_limit=len(SHORT.encode()) + 3)
    program.wait_main_window()
    for _ in range(3):
        save_failing(program)
    check(version_files(program) == {}, "no version kept by a failed save")
    check(program.read("Dorvanta.csv") == SHORT, "the old holdings file whole")


def mount_image(program, make, mount, name):
    """Mounts a fresh file system image of the kind on a folder of its own and
    moves the program there; root and the tools are needed."""
    if os.geteuid() != 0:
        raise Skipped("mounting needs root")
    image = os.path.join(program.root, name + ".img")
    # Room for the tables the cases write beside a copy of the program, which
    # the sanitizer build makes several times larger.
    with open(image, "wb") as f:
        f.truncate((32 << 20) + os.path.getsize(program.binary))
    folder = os.path.join(program.root, name)
    os.mkdir(folder)
    for command in (make + [image], mount + [image, folder]):
        if shutil.which(command[0]) is None or subprocess.run(command, capture_output=True).returncode:
            raise Skipped(f"cannot {command[0]}")
    program.mounted_elsewhere = folder
    # The contents only: FAT cannot take a mode, and shows every file as
    # executable; elsewhere the copy is made so.
    try:
        shutil.copyfile(program.binary, os.path.join(folder, "haruvest"))
        if not os.access(os.path.join(folder, "haruvest"), os.X_OK):
            os.chmod(os.path.join(folder, "haruvest"), 0o755)
    except BaseException:
        end_and_unmount(program)
        raise
    program.dir = folder
    program.binary = os.path.join(folder, "haruvest")


def end_and_unmount(program):
    if program.process and program.process.poll() is None:
        program.process.kill()
        program.process.wait()
    if subprocess.run(["umount", program.mounted_elsewhere], capture_output=True).returncode:
        subprocess.run(["umount", "-l", program.mounted_elsewhere], check=False)


@case()
def save_on_a_fat_stick(program):
    """On FAT through FUSE, which sets no modes, 保存 over an existing file
    succeeds, and the file it replaces is kept in backup/."""
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        raise Skipped("no usable /dev/fuse")
    mount_image(program, ["mkfs.vfat"], ["fusefat", "-o", "rw+"], "fat")
    try:
        with open(program.path("Dorvanta.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(SHORT)
        program.start()
        program.wait_main_window()
        program.click_button("save")
        program.wait_file("Dorvanta.csv", SAVED)
        check(list(version_files(program).values()) == [SHORT.encode()], "the old text in backup/")
        program.close()
        check(program.wait_exit() == 0, "exit status 0")
    finally:
        end_and_unmount(program)


@case()
def append_only_folder(program):
    """In a folder where files may be made but not renamed over or removed
    (chattr +a), the first save fails at the rename and the later ones write
    in place: no version changes, and the original text stays in backup/."""
    mount_image(program, ["mkfs.ext4", "-q", "-F"], ["mount", "-o", "loop"], "ext4")
    try:
        with open(program.path("Dorvanta.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(SHORT)
        os.mkdir(program.path("backup"))
        if subprocess.run(["chattr", "+a", program.dir], capture_output=True).returncode:
            raise Skipped("cannot chattr +a")
        program.start()
        program.wait_main_window()
        seen = {}
        for save in range(3):
            # Another row first, so that typing replaces the name.
            program.click_cell(2, 2)
            program.click_cell(2, 1)
            program.type(program.window, str(save))
            program.click_button("save")
            if save == 0:
                dialog = program.wait_window("haruvest")
                program.key(dialog, "Return")
                wait_until("the dialog to close", lambda: not program.windows("haruvest"))
            else:
                program.wait_file("Dorvanta.csv", SAVED.replace("見本", str(save)))
            for name, data in version_files(program).items():
                check(seen.setdefault(name, data) == data, f"{name} changed at save {save + 1}")
        check(SHORT.encode() in seen.values(), "the original text in backup/")
    finally:
        subprocess.run(["chattr", "-a", program.dir], check=False)
        end_and_unmount(program)


FAKETIME_LIBRARIES = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")


def start_at(program, when, stopped=False):
    """Starts the program with its clock going from that time on, through
    faketime's library, or standing still at it; the program's process is
    the one started, as the window search wants. A stopped clock is the wall
    clock alone: the toolkit's timers keep the real monotonic clock."""
    if not FAKETIME_LIBRARIES:
        raise Skipped("no faketime")
    wrapper = os.path.join(program.root, "at-" + when.replace(" ", "-").replace(":", ""))
    clock = f"FAKETIME='{when}' DONT_FAKE_MONOTONIC=1" if stopped else f"FAKETIME='@{when}'"
    # A program built with AddressSanitizer wants its runtime loaded first;
    # the clock's library comes before it here, which does it no harm.
    with open(wrapper, "w") as f:
        f.write(f"#!/bin/sh\nexec env LD_PRELOAD={FAKETIME_LIBRARIES[0]} {clock} "
                f"ASAN_OPTIONS=\"${{ASAN_OPTIONS:+$ASAN_OPTIONS:}}verify_asan_link_order=0\" "
                f"'{program.binary}'\n")
    os.chmod(wrapper, 0o755)
    program.start(executable=wrapper)
    return program.wait_main_window()


def edit_and_save(program, text):
    program.click_cell(2, 2)
    program.click_cell(2, 1)
    program.type(program.window, text)
    program.click_button("save")
    program.wait_file("Dorvanta.csv", SAVED.replace("見本", text))


@case(files={"Dorvanta.csv": SHORT}, timeout=240)
def clock_set_back_keeps_the_newest_version(program):
    """Twenty-one saves fill the history; with the clock a month back, the
    next save's version is named earlier than all of them and is still kept,
    as the newest."""
    start_at(program, "2027-06-01 12:00:00")
    for save in range(21):
        edit_and_save(program, f"a{save}")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
    start_at(program, "2027-05-01 12:00:00")
    edit_and_save(program, "b")
    versions = version_files(program)
    newest = SAVED.replace("見本", "a20").encode()
    check(newest in versions.values(), "the version of the last save before the clock went back")
    check(any(name.startswith("Dorvanta-20270501-") for name in versions), "named by the clock")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")



@case(files={"Dorvanta.csv": SHORT}, timeout=240)
def many_saves_in_a_day_keep_the_first_table(program):
    """Twenty-two saves in a row, more than the history's newest twenty: the
    table as the day began, which the first of them replaced, is still in
    backup/."""
    program.start()
    program.wait_main_window()
    for save in range(22):
        edit_and_save(program, f"a{save}")
    versions = version_files(program)
    check(len(versions) == 21, f"the newest twenty and the day's first, not {len(versions)}")
    check(SHORT.encode() in versions.values(), "the table the day began with")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


def listed_by_ls(folder, locale):
    """The names a plain ls shows, in its order under the locale."""
    env = dict(os.environ, LC_ALL=locale)
    return subprocess.run(["ls", folder], capture_output=True, text=True, env=env,
                          check=True).stdout.split()


def installed_locales():
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return ["C"] + [name for name in ("C.utf8", "ja_JP.utf8", "de_DE.utf8") if name in listed]


@case(files={"Dorvanta.csv": SHORT}, timeout=300)
def saves_in_one_second_list_in_their_order(program):
    """With the clock standing still, twenty-five saves fall in one second:
    ls lists the versions left in the order of the saves that kept them, in
    the C locale and in the others installed, and no save's version takes a
    name that an earlier one had."""
    start_at(program, "2027-06-01 12:00:00", stopped=True)
    given = set()
    for save in range(25):
        edit_and_save(program, f"a{save}")
        names = set(version_files(program))
        new = names - given
        check(len(new) == 1, f"one new version at save {save + 1}, not {sorted(new)}")
        check(all(name.startswith("Dorvanta-20270601-120000") for name in new),
              f"named by the stopped clock: {sorted(new)}")
        given |= names
    # The day's first, then the newest twenty: saves 6 to 25 kept the texts
    # saved by saves 5 to 24.
    expected = [SHORT.encode()] + [SAVED.replace("見本", f"a{save}").encode()
                                   for save in range(4, 24)]
    versions = version_files(program)
    for locale in installed_locales():
        listed = listed_by_ls(program.path("backup"), locale)
        check([versions[name] for name in listed] == expected,
              f"ls under {locale} lists the versions in the order of the saves: {listed}")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")


@case(files={"Dorvanta.csv": SHORT}, timeout=240)
def damaged_version_list_is_rebuilt(program):
    """The list in backup/ is overwritten with garbage after two saves, and a
    line naming the user's notes is all it holds: twenty more saves leave
    exactly the day's first version and the newest twenty, none of them
    left behind unpruned, and the notes untouched."""
    program.start()
    program.wait_main_window()
    edit_and_save(program, "a0")
    edit_and_save(program, "a1")
    notes = program.path("backup/notes.txt")
    with open(notes, "w") as f:
        f.write("the user's own notes\n")
    info = os.stat(notes)
    with open(program.path("backup/.Dorvanta.csv.versions"), "wb") as f:
        f.write(b"\x00\xff garbage\n"
                + f"1 20270101 {info.st_dev} {info.st_ino} {info.st_size} - notes.txt\n".encode())
    for save in range(2, 22):
        edit_and_save(program, f"a{save}")
    versions = version_files(program)
    check(versions.pop("notes.txt", None) == b"the user's own notes\n", "the notes untouched")
    expected = [SHORT.encode()] + [SAVED.replace("見本", f"a{save}").encode()
                                   for save in range(1, 21)]
    check([versions[name] for name in sorted(versions)] == expected,
          f"the day's first and the newest twenty, not {len(versions)} versions")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
