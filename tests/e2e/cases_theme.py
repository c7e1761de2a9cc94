"""The grid in the desktop's GTK 2 theme: with a dark theme every text in it
reads on its background, and with the toolkit's default theme the grid wears
the colours it always had."""
import os

from harness import GridLayout, Program, Skipped, case, check, screenshot, wait_until, xdotool
from holdings import CAPTIONS

# Two calculated rows and an empty one: texts in every kind of cell, and
# cells with nothing in them.
TABLE = (
    CAPTIONS
    + '1,8306,三菱UFJ,1000,"1,000",20,20000,2.00,40.0\n'
    + '2,7203,トヨタ自動車,500,"2,500",60,30000,2.40,60.0\n'
    + ",,,,,,,,\n"
)
THEMES = "/usr/share/themes"
WINDOW_GREY = (220, 218, 213)  # the default theme's window and button face
LINE_GREY = (191, 191, 191)
SELECTED_BLUE = (75, 105, 131)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
RED = (255, 0, 0)


def luminance(colour):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = map(linear, colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    lighter, darker = sorted((luminance(a) + 0.05, luminance(b) + 0.05), reverse=True)
    return lighter / darker


class Shot:
    """A screenshot of the window with the grid's layout beside it."""

    def __init__(self, window, layout):
        self.width, self.height, self.pixels = screenshot(window)
        self.layout = layout

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def cell(self, col, row, part=1.0):
        """The colours inside a cell's lines, left to right over part of its width."""
        left = self.layout.lefts[col]
        right = self.layout.lefts[col + 1] - 1
        top = GridLayout.TOP + row * self.layout.row_height
        right = left + int((right - left) * part)
        return [self.pixel(x, y) for y in range(top, top + self.layout.row_height - 1)
                for x in range(left, right)]


def most_common(colours):
    return max(set(colours), key=colours.count)


def text_on(colours):
    """A cell's background and text colour: the background is the colour most
    of the cell wears, the text the pixel that stands out most from it (the
    inside of a stroke, where the glyph covers the pixel whole)."""
    background = most_common(colours)
    drawn = sum(1 for colour in colours if colour != background)
    check(drawn >= 10, f"text drawn on {background}, not {drawn} pixels of it")
    return background, max(colours, key=lambda colour: contrast(colour, background))


def drop_marker_shown(program, layout):
    """Drags row 1 by its number two rows down and waits for the red marker
    across the data columns; the button goes up again whatever happens."""
    x, y = layout.cell_point(0, 1)
    xdotool("mousemove", "--window", program.window, x, y)
    xdotool("mousedown", "1")
    try:
        for step in (5, 20, 2 * layout.row_height):
            xdotool("mousemove", "--window", program.window, x, y + step)

        def marker():
            shot = Shot(program.window, layout)
            return any(all(shot.pixel(column, line) == RED
                           for column in range(layout.lefts[1], layout.lefts[8]))
                       for line in range(GridLayout.TOP, shot.height))
        wait_until("a red drop marker across the rows", marker)
    finally:
        xdotool("mouseup", "1")


def layout_of(options, files):
    """The grid's layout as the default theme shows it: it is read from the
    light edges of the fixed cells, which a dark theme does not draw. A theme
    changes colours and not the grid's font, so its layout is the same."""
    plain = Program(options, files=files)
    plain.env.pop("GTK2_RC_FILES", None)
    try:
        plain.start()
        plain.wait_main_window()
        return plain.grid()
    finally:
        plain.finish()


def start_themed(program, theme):
    rc = os.path.join(THEMES, theme, "gtk-2.0", "gtkrc")
    if not os.path.exists(rc):
        raise Skipped(f"the theme {theme} is not installed")
    layout = layout_of(program.options, {"Dorvanta.csv": TABLE})
    program.env["GTK2_RC_FILES"] = rc
    program.start()
    program.wait_main_window()
    program.grid = lambda columns=9: layout
    # The first paint is there once the data cells are no longer the window's
    # empty background.
    wait_until("the grid to be drawn",
               lambda: len(set(Shot(program.window, layout).cell(2, 2))) > 2)
    return layout


def dark_theme_contrast(program, theme):
    """Every text in the grid, a fixed cell's, a data cell's, the selected
    row's and the open editor's, reads on its background with a contrast of
    at least 4.5 to 1; the lines between the cells and the drop marker show."""
    layout = start_themed(program, theme)
    shot = Shot(program.window, layout)
    line = shot.pixel(layout.lefts[3] - 1, GridLayout.TOP + 2 * layout.row_height + 2)
    check(line != most_common(shot.cell(2, 2)), f"a line between the cells, not {line}")
    # Row 1 is current and so selected from the start.
    places = {"caption": shot.cell(2, 0), "row number": shot.cell(0, 2),
              "data cell": shot.cell(2, 2), "number cell": shot.cell(4, 2),
              "selected cell": shot.cell(2, 1)}
    # F2 puts the caret at the end of トヨタ自動車, which fills its column:
    # the measure keeps to the left, where the text is.
    program.click_cell(2, 2)
    program.key(program.window, "F2")
    selected = most_common(places["selected cell"])

    def editor_open():
        shot = Shot(program.window, layout)
        return most_common(shot.cell(1, 2)) == selected and selected not in shot.cell(2, 2)
    wait_until("the editor over row 2's selection", editor_open)
    places["editor"] = Shot(program.window, layout).cell(2, 2, part=0.6)
    failures = []
    for name, colours in places.items():
        background, text = text_on(colours)
        ratio = contrast(text, background)
        print(f"{theme}: {name}: text {text} on {background}, contrast {ratio:.2f}")
        if ratio < 4.5:
            failures.append(f"{name} {ratio:.2f}")
    check(not failures, f"texts under 4.5:1 in {theme}: {', '.join(failures)}")
    program.key(program.window, "Escape")
    drop_marker_shown(program, layout)


@case(files={"Dorvanta.csv": TABLE})
def dark_theme_blackbird(program):
    dark_theme_contrast(program, "Blackbird")


@case(files={"Dorvanta.csv": TABLE})
def dark_theme_darkcold(program):
    dark_theme_contrast(program, "DarkCold")


@case(files={"Dorvanta.csv": TABLE})
def default_theme_look(program):
    """Under the toolkit's own theme the grid wears the colours it always had:
    white cells with black text and light grey lines, the selection in the
    theme's blue with white text, fixed cells in the window's grey, the editor
    white, and the red drop marker."""
    program.env.pop("GTK2_RC_FILES", None)
    program.start()
    program.wait_main_window()
    layout = program.grid()
    shot = Shot(program.window, layout)
    row_height = layout.row_height

    def row_top(row):
        return GridLayout.TOP + row * row_height

    for col in range(1, 8):
        check(set(shot.cell(col, 3)) == {WHITE}, f"empty cell {col},3 all white")
    for col in range(2, 9):
        line = {shot.pixel(layout.lefts[col] - 1, y) for y in range(row_top(1), row_top(4))}
        check(line == {LINE_GREY}, f"the line between columns {col - 1} and {col}: {line}")
    bottoms = {shot.pixel(x, row_top(row) - 1) for row in (2, 3, 4)
               for x in range(layout.lefts[1], layout.lefts[8])}
    check(bottoms == {LINE_GREY}, f"the lines under the data rows: {bottoms}")
    for col, row, background, text in ((2, 2, WHITE, BLACK), (4, 2, WHITE, BLACK),
                                       (2, 1, SELECTED_BLUE, WHITE), (2, 0, WINDOW_GREY, BLACK),
                                       (0, 2, WINDOW_GREY, BLACK)):
        found = text_on(shot.cell(col, row))
        check(found == (background, text),
              f"cell {col},{row}: text and background {found}, not {(text, background)}")
    below = {shot.pixel(x, row_top(4) + 2) for x in range(layout.lefts[1], layout.lefts[8])}
    check(below == {WINDOW_GREY}, f"below the last row the window's grey, not {below}")

    program.click_cell(2, 2)
    program.key(program.window, "F2")

    def editor_shown():
        shot = Shot(program.window, layout)
        colours = shot.cell(2, 2, part=0.6)
        return (SELECTED_BLUE in shot.cell(1, 2) and SELECTED_BLUE not in colours and
                text_on(colours) == (WHITE, BLACK))
    wait_until("the editor white with black text over the selected row", editor_shown)
    program.key(program.window, "Escape")
    drop_marker_shown(program, layout)
