"""Typing through a real Japanese input method with Mozc, as every user of
the program does: a composition in the cell, its conversion, the mode key
半角/全角 on the grid, and every way of ending an edit while a composition is
under way. Every case runs under each input method of input_methods.py; the
cases under ibus keep the names they had before the others came."""
import os
import re
import subprocess

from harness import WHITE, GridLayout, case, check, screenshot, wait_until, xdotool
from holdings import CAPTIONS, NEW_TABLE
from input_methods import INPUT_METHODS, MODE_KEY


def ime_case(**settings):
    """Registers the case it decorates once for each input method; the case
    starts the program under it with start()."""
    def register(function):
        for name, method in INPUT_METHODS.items():
            def run(program, function=function, method=method):
                program.input_method = method
                function(program)
                program.running_input_method.check_running()
            prefix = "ime_" if name == "ibus" else f"ime_{name}_"
            run.__name__ = prefix + function.__name__.removeprefix("ime_")
            run.__doc__ = function.__doc__
            case(**settings)(run)
        return function
    return register


def start(program, columns=9):
    """The program started under the input method, its grid focused on the
    cell of 銘柄 in row 1. A vertical scroll bar shows one more light edge
    at the top, where the caption row's cells start."""
    method = program.input_method(program)
    program.running_input_method = method
    finish = program.finish

    def finish_all():
        # The daemons first: they would write into the case's folder again
        # while it is being removed.
        method.finish()
        finish()
    program.finish = finish_all
    click = program.click

    def click_clear_of_candidates(window, x, y):
        check(not covered(window, x, y), f"{x},{y} clear of the input method's windows")
        click(window, x, y)
    program.click = click_clear_of_candidates
    program.start(prefix=method.prefix)
    program.wait_main_window()
    program.click_cell(2, 1, columns=columns)
    return method


def covered(window, x, y):
    """Whether another visible window, as the input method's candidate list,
    lies over the point x, y of the window."""
    place = dict(line.split("=") for line in
                 xdotool("getwindowgeometry", "--shell", window).split())
    point = (int(place["X"]) + x, int(place["Y"]) + y)
    tree = subprocess.run(["xwininfo", "-root", "-children"], check=True, capture_output=True,
                          text=True).stdout
    # The root's children, top first; those above the window matter.
    children = re.findall(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", tree,
                          re.MULTILINE)
    ids = [int(child[0], 16) for child in children]
    above = children[:ids.index(int(window))] if int(window) in ids else children
    for child, width, height, left, top in above:
        inside = (int(left) <= point[0] < int(left) + int(width) and
                  int(top) <= point[1] < int(top) + int(height))
        if inside and "IsViewable" in subprocess.run(
                ["xwininfo", "-id", child], capture_output=True, text=True).stdout:
            return True
    return False


def keys(program, *names):
    program.focus(program.window)
    xdotool("key", "--delay", "80", *names)


def switch_mode(program):
    """半角/全角, once the input method follows the widget that has the focus."""
    method = program.running_input_method
    before = method.wait_focused()
    keys(program, MODE_KEY)
    method.wait_switched(before)


def typed(program, text):
    program.focus(program.window)
    xdotool("type", "--delay", "80", text)


def turn_on_in_editor(program):
    """Turns the input method on where it always could be: in an open editor,
    which Escape closes again with the cell as it was."""
    keys(program, "F2")
    switch_mode(program)
    keys(program, "Escape")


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


@ime_case()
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


def compose(program, on_grid):
    """Composes nihon in the current cell, on the grid or in the editor."""
    if on_grid:
        turn_on_in_editor(program)
    else:
        keys(program, "F2")
        switch_mode(program)
    typed(program, "nihon")


def composing_then(ending, on_grid):
    def run(program):
        start(program, columns=10 if ending == "scroll_bar" else 9)
        compose(program, on_grid)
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
        ime_case(**settings)(run)


@ime_case()
def ime_mode_key_on_the_grid(program):
    """半角/全角 on the grid switches the input method on and off: digits typed
    with it off are plain digits that 計算 reads."""
    start(program)
    program.click_cell(3, 1)
    typed(program, "100")
    keys(program, "Return")
    switch_mode(program)
    program.click_cell(2, 2)
    typed(program, "ka")
    keys(program, "Return", "Return")
    switch_mode(program)
    program.click_cell(3, 2)
    typed(program, "200")
    keys(program, "Return")
    save(program, table({(3, 1): "100", (2, 2): "か", (3, 2): "200"}))


@ime_case()
def ime_escape_during_composition(program):
    """Escape during a composition cancels only the composition; Escape
    afterwards gives the cell back its text from before the edit."""
    start(program)
    keys(program, "F2")
    switch_mode(program)
    typed(program, "ka")
    keys(program, "Escape")
    typed(program, "ta")
    keys(program, "Return", "Return")
    save(program, table({(2, 1): "た"}))
    keys(program, "F2")
    typed(program, "ka")
    keys(program, "Return", "Escape")
    save(program, table({(2, 1): "た"}))


# Every cell filled, so that a composition reaching another cell shows.
HOLDINGS = (CAPTIONS
            + "1,9432,NTT,100,150,5,500,,\n"
            + "2,8306,三菱UFJ,200,1000,20,4000,,\n"
            + "3,7203,トヨタ,300,2000,60,18000,,\n")


def holdings_with(*rows):
    """HOLDINGS in the order of rows, given by their numbers, with texts in
    place of some cells: {(col, number): text}."""
    def run(changes={}):
        lines = {int(line.split(",")[0]): line.split(",") for line in HOLDINGS.splitlines()[1:]}
        for (col, number), text in changes.items():
            lines[number][col] = text
        return CAPTIONS + "".join(",".join(lines[number]) + "\n" for number in rows)
    return run


def compose_nihon(program, on_grid):
    """にほｎ composed in row 1's 銘柄, on the grid or after its text in the
    editor; returns what the cell holds once it is committed."""
    compose(program, on_grid)
    wait_until("the composition shown", lambda: composition_shown(program, 2, 1))
    return "にほｎ" if on_grid else "NTTにほｎ"


def ime_cases_around(name, settings, act, expected):
    """Registers act(program) under way during a composition in row 1's 銘柄,
    on the grid and in the editor, each checking the saved file byte for byte
    against expected(composed)."""
    for on_grid, where in ((False, "editor"), (True, "grid")):
        def run(program, on_grid=on_grid):
            start(program)
            composed = compose_nihon(program, on_grid)
            act(program)
            save(program, expected(composed))
        run.__name__ = f"ime_composing_in_{where}_then_{name}"
        run.__doc__ = act.__doc__
        ime_case(**settings)(run)


def click_cell_of_another_row(program):
    """A click on row 3's 銘柄No, clear of the candidate list below the
    composition: only row 1's 銘柄 changes."""
    program.click_cell(1, 3)


def click_other_column(program):
    """A click on the same row's 予想配当: only its 銘柄 changes."""
    program.click_cell(6, 1)


def sort_by_dividend(program):
    """A click on the caption 予想配当 sorts the rows, largest first: the
    composition stays with its holding, which moves last."""
    program.click_cell(6, 0)


def drag_row_3_to_the_top(program):
    """Row 3 dragged by its number above row 1: the composition stays with
    its holding, which moves down to row 2."""
    layout = program.grid()
    x, y = layout.cell_point(0, 3)
    top = layout.TOP + layout.row_height + 2
    xdotool("mousemove", "--window", program.window, x, y)
    xdotool("mousedown", "1")
    for step in range(y - 4, top - 1, -4):
        xdotool("mousemove", "--window", program.window, x, step)
    xdotool("mousemove", "--window", program.window, x, top)
    xdotool("mouseup", "1")


in_order = holdings_with(1, 2, 3)
for act, expected in (
        (click_cell_of_another_row, lambda composed: in_order({(2, 1): composed})),
        (click_other_column, lambda composed: in_order({(2, 1): composed})),
        (sort_by_dividend, lambda composed: holdings_with(3, 2, 1)(
            {(2, 1): composed, (0, 3): "1", (0, 1): "3"})),
        (drag_row_3_to_the_top, lambda composed: holdings_with(3, 1, 2)({(2, 1): composed}))):
    ime_cases_around(act.__name__, {"files": {"Dorvanta.csv": HOLDINGS}}, act, expected)


@ime_case()
def ime_mode_kept_from_grid_into_editor(program):
    """The input method switched on on the grid stays on in the editor that
    its first commit opens: トヨタ converted and committed on the grid, then
    か typed in the editor."""
    start(program)
    switch_mode(program)
    typed(program, "toyota")
    keys(program, "space", "Return")
    typed(program, "ka")
    keys(program, "Return", "Return")
    save(program, table({(2, 1): "トヨタか"}))



def caret_column(program, col, row):
    """Whether the cell shows a dark line as tall as its text's line, as
    the caret of a composition is drawn; glyphs are shorter."""
    width, height, pixels = screenshot(program.window)
    layout = GridLayout((width, height, pixels))
    top = layout.TOP + row * layout.row_height
    for x in range(layout.lefts[col] + 1, layout.lefts[col + 1] - 1):
        dark = [y for y in range(top + 1, top + layout.row_height - 1)
                if max(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 100]
        if len(dark) >= layout.row_height - 9 and dark[-1] - dark[0] == len(dark) - 1:
            return True
    return False


@ime_case()
def ime_long_composition_keeps_its_caret_in_view(program):
    """A composition longer than its cell is wide shows its end and its caret,
    as the editor shows a long text. Saved in kana, it was composed."""
    start(program)
    turn_on_in_editor(program)
    typed(program, "nihonnnokabushikigaisha")
    wait_until("the composition's caret in the cell", lambda: caret_column(program, 2, 1))
    keys(program, "Return", "Return")
    save(program, table({(2, 1): "にほんのかぶしきがいしゃ"}))
