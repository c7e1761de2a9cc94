"""The holdings files the cases start from and expect, and the steps around
Dorvanta.csv that cases of several themes take."""
import os


CAPTIONS = ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n"
NEW_TABLE = (
    CAPTIONS + ",,,,,,,,\n,,,,,,,,\n,,,,,,,,\n,,,,,,,,\n"
)
# The settings a close writes when there were none: the program's defaults.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Haruvest.ini"),
          encoding="utf-8", newline="") as defaults:
    DEFAULT_INI = defaults.read()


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


def file_state(program, name):
    """The bytes of a file and when and where they were last written."""
    info = os.stat(program.path(name))
    return program.read(name), info.st_mtime_ns, info.st_ino
