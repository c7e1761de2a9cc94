"""Importing the broker's holdings file through the file chooser."""
import os

from harness import case, check, wait_until
from holdings import CAPTIONS, DEFAULT_INI, THREE_ROWS, file_state, save_and_check, start_loaded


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
