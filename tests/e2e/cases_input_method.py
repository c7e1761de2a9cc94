"""Typing through a real Japanese input method, ibus with the Mozc engine, as
every user of the program does: a composition in the cell, its conversion,
the mode key 半角/全角 on the grid, and every way of ending an edit while a
composition is under way.

Mozc will not run as root, so the session bus, ibus-daemon and the program
run as an unprivileged user with a home of the case's own; that fresh home
also gives each case a Mozc that starts with the input method off."""
import os
import shutil
import subprocess

from harness import (NOBODY, WHITE, GridLayout, Skipped, case, check, screenshot, start_session_bus,
                     stop_processes_within, wait_until, xdotool)
from holdings import CAPTIONS, NEW_TABLE

# The toolkit's files for the machine's own architecture, which the program
# is built for.
ARCH = subprocess.run(["gcc", "-print-multiarch"], capture_output=True,
                      text=True).stdout.strip()
IBUS_MODULE = f"/usr/lib/{ARCH}/gtk-2.0/2.10.0/immodules/im-ibus.so"
QUERY_MODULES = f"/usr/lib/{ARCH}/libgtk2.0-0/gtk-query-immodules-2.0"
MOZC_ENGINE = "/usr/lib/ibus-mozc/ibus-engine-mozc"
MODE_KEY = "Zenkaku_Hankaku"


def give_named_key(name):
    """Xvfb's keyboard lacks the mode key: a spare key code gets it."""
    table = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    if any(name in line.split()[3:] for line in table):
        return
    spare = [line.split()[1] for line in table if len(line.split()) == 3]
    subprocess.run(["xmodmap", "-e", f"keycode {spare[-1]} = {name} {name}"], check=True)


class InputMethod:
    """ibus-daemon with Mozc on a session bus of its own, for one Program."""

    def __init__(self, program):
        for tool in ("dbus-daemon", "ibus-daemon", "ibus"):
            if not shutil.which(tool):
                raise Skipped(f"{tool} is not installed")
        for path in (IBUS_MODULE, QUERY_MODULES, MOZC_ENGINE):
            if not os.path.exists(path):
                raise Skipped(f"{path} is not installed")
        self.program = program
        self.processes = []
        self.prefix = []
        if os.geteuid() == 0:
            self.prefix = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                           "--clear-groups"]
            for top, dirs, files in os.walk(program.root):
                for name in [top] + [os.path.join(top, f) for f in files]:
                    os.chown(name, NOBODY, NOBODY)
            program.share_x_authority()
        env = program.env
        # The toolkit finds the ibus module through a module list of the case's
        # own, whether or not the system's list names it.
        modules = os.path.join(program.root, "immodules.cache")
        with open(modules, "w") as f:
            subprocess.run([QUERY_MODULES, IBUS_MODULE], stdout=f, check=True)
        os.chmod(modules, 0o644)
        env.update(GTK_IM_MODULE="ibus", GTK_IM_MODULE_FILE=modules)
        # The bus's socket goes in the case's folder, not in /tmp.
        self.processes.append(start_session_bus(env, program.root, self.prefix,
                                                stderr=subprocess.DEVNULL))
        self.spawn(["ibus-daemon", "--panel=disable", "--replace"])

        def engine_chosen():
            subprocess.run([*self.prefix, "ibus", "engine", "mozc-jp"], env=env,
                           capture_output=True)
            answer = subprocess.run([*self.prefix, "ibus", "engine"], env=env,
                                    capture_output=True, text=True)
            return answer.stdout.strip() == "mozc-jp"
        wait_until("ibus to run Mozc", engine_chosen)
        give_named_key(MODE_KEY)

    def spawn(self, command, **options):
        process = subprocess.Popen([*self.prefix, *command], env=self.program.env,
                                   start_new_session=True, stderr=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def finish(self):
        """Ends what the case started: the bus, ibus and Mozc's server, which
        ibus starts and which leaves its parent; each is known by the home it
        runs in. Each is asked to end first, so that it removes its socket."""
        stop_processes_within(self.program.home)
        for process in self.processes:
            process.wait()


def start(program, columns=9):
    """The program started under the input method, its grid focused on the
    cell of 銘柄 in row 1. A vertical scroll bar shows one more light edge
    at the top, where the caption row's cells start."""
    method = InputMethod(program)
    finish = program.finish

    def finish_all():
        finish()
        method.finish()
    program.finish = finish_all
    program.start(prefix=method.prefix)
    program.wait_main_window()
    program.click_cell(2, 1, columns=columns)
    return method


def keys(program, *names):
    program.focus(program.window)
    xdotool("key", "--delay", "80", *names)


def typed(program, text):
    program.focus(program.window)
    xdotool("type", "--delay", "80", text)


def turn_on_in_editor(program):
    """Turns the input method on where it always could be: in an open editor,
    which Escape closes again with the cell as it was."""
    keys(program, "F2", MODE_KEY, "Escape")


def save(program, expected):
    if os.path.exists(program.path("Dorvanta.csv")):
        os.remove(program.path("Dorvanta.csv"))
    program.click_button("save")
    program.wait_file("Dorvanta.csv", expected)


def table(*rows):
    """NEW_TABLE with the given rows' cells filled: {(col, row): text}."""
    lines = NEW_TABLE.splitlines()
    cells = [line.split(",") for line in lines]
    for row in rows:
        for (col, number), text in row.items():
            cells[number][col] = text
    return "".join(",".join(line) + "\n" for line in cells)


def composition_shown(program, col, row):
    """Whether the cell shows text on white, as an editor or a composition
    does, instead of the selected row's colour."""
    width, height, pixels = screenshot(program.window)
    layout = GridLayout((width, height, pixels))
    top = layout.TOP + row * layout.row_height
    colours = set()
    for y in range(top + 3, top + layout.row_height - 3):
        for x in range(layout.lefts[col] + 3, layout.lefts[col + 1] - 3):
            i = (y * width + x) * 3
            colours.add(tuple(pixels[i:i + 3]))
    return WHITE in colours and any(max(colour) < 100 for colour in colours)


@case()
def ime_type_and_convert(program):
    """Typed on a cell that is not being edited, toyota composes in the cell;
    Space converts it, Enter commits it and a second Enter ends the edit."""
    start(program)
    turn_on_in_editor(program)
    typed(program, "toyota")
    wait_until("the composition in the cell", lambda: composition_shown(program, 2, 1))
    keys(program, "space", "Return", "Return")
    save(program, table({(2, 1): "トヨタ"}))


# The ways of ending an edit other than Escape; each clicks away from the
# candidate list, which opens below the cell. A click on the scroll bar and
# the window losing the focus leave the edit open, and the composition must
# still be there for 保存.
def click_other_cell(program):
    program.click_cell(6, 3)


def click_caption(program):
    program.click_cell(7, 0)


def click_row_number(program):
    program.click_cell(0, 3)


def click_scroll_bar(program):
    """A click low in the vertical scroll bar's trough, which pages down."""
    geometry = xdotool("getwindowgeometry", "--shell", program.window)
    size = dict(line.split("=") for line in geometry.split())
    program.click(program.window, int(size["WIDTH"]) - 6, int(size["HEIGHT"]) - 90)


def focus_elsewhere(program):
    root = subprocess.run(["xwininfo", "-root"], check=True, capture_output=True,
                          text=True).stdout.split("Window id:")[1].split()[0]
    xdotool("windowfocus", "--sync", root)


def click_close(program):
    program.close()
    question = program.wait_window("Confirmation")
    program.key(question, "Return")
    check(program.wait_exit() == 0, "exit status 0")


# Enough rows for a vertical scroll bar.
MANY_ROWS = CAPTIONS + ",,,,,,,,\n" * 60

ENDINGS = {"cell": (click_other_cell, {}), "caption": (click_caption, {}),
           "row_number": (click_row_number, {}), "save": (lambda program: None, {}),
           "scroll_bar": (click_scroll_bar, {"files": {"Dorvanta.csv": MANY_ROWS}}),
           "focus_lost": (focus_elsewhere, {}), "close": (click_close, {})}


def composing_then(ending, on_grid):
    def run(program):
        start(program, columns=10 if ending == "scroll_bar" else 9)
        if on_grid:
            turn_on_in_editor(program)
        else:
            keys(program, "F2", MODE_KEY)
        typed(program, "nihon")
        ENDINGS[ending][0](program)
        if ending != "close":
            program.click_button("save")
        # A caption sorts the rows and numbers them: the row may have moved.
        wait_until("the composition in the saved 銘柄 column",
                   lambda: os.path.exists(program.path("Dorvanta.csv")) and
                   [line.split(",")[2] for line in program.read("Dorvanta.csv").splitlines()
                    if line.split(",")[2]] == ["銘柄", "にほｎ"])
    return run


for ending, (_, settings) in ENDINGS.items():
    for on_grid, where in ((False, "editor"), (True, "grid")):
        run = composing_then(ending, on_grid)
        run.__name__ = f"ime_composing_in_{where}_then_{ending}"
        run.__doc__ = (f"A composition under way in the {where} is committed into the cell "
                       f"when the edit ends by {ending}.")
        case(**settings)(run)


@case()
def ime_mode_key_on_the_grid(program):
    """半角/全角 on the grid switches the input method on and off: digits typed
    with it off are plain digits that 計算 reads."""
    start(program)
    program.click_cell(3, 1)
    typed(program, "100")
    keys(program, "Return", MODE_KEY)
    program.click_cell(2, 2)
    typed(program, "ka")
    keys(program, "Return", "Return", MODE_KEY)
    program.click_cell(3, 2)
    typed(program, "200")
    keys(program, "Return")
    save(program, table({(3, 1): "100", (2, 2): "か", (3, 2): "200"}))


@case()
def ime_escape_during_composition(program):
    """Escape during a composition cancels only the composition; Escape
    afterwards gives the cell back its text from before the edit."""
    start(program)
    keys(program, "F2", MODE_KEY)
    typed(program, "ka")
    keys(program, "Escape")
    typed(program, "ta")
    keys(program, "Return", "Return")
    save(program, table({(2, 1): "た"}))
    keys(program, "F2")
    typed(program, "ka")
    keys(program, "Return", "Escape")
    save(program, table({(2, 1): "た"}))
