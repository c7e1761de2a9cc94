"""Editing the table: typing, adding and deleting rows, sorting by a caption,
calculating."""
from cases_theme import Shot, most_common
from harness import case, wait_until
from holdings import CALCULATED, CAPTIONS, LOADED, THREE_ROWS, save_and_check, start_loaded


@case(files={"Dorvanta.csv": LOADED})
def load_calculate_save(program):
    """A saved table loads; Calculate then Save writes the calculated columns."""
    program.start()
    program.wait_main_window()
    program.click_button("calc")
    program.click_button("save")
    program.wait_file("Dorvanta.csv", CALCULATED)


@case()
def type_japanese(program):
    """Text typed into a cell is in the table when Save is pressed."""
    program.start()
    window = program.wait_main_window()
    # The current cell starts at column 1 of row 1; the grid takes the focus
    # with a click on a caption, which moves nothing but sorts the empty rows
    # and so numbers them.
    program.click(window, 100, 60)
    program.type(window, "見本商事")
    program.click_button("save")
    expected = (CAPTIONS + "1,見本商事,,,,,,,\n"
                "2,,,,,,,,\n3,,,,,,,,\n4,,,,,,,,\n")
    program.wait_file("Dorvanta.csv", expected)


@case(files={"Dorvanta.csv": THREE_ROWS})
def add_rows(program):
    """Rows 2 to 3 selected downward: Add puts two blank rows at row 3, the
    current row, and numbers every row anew."""
    start_loaded(program)
    program.click_cell(1, 2)
    program.click_cell(2, 3, shift=True)
    program.click_button("add")
    save_and_check(program, CAPTIONS + "1,1111,甲,100,10,1,,,\n2,2222,乙,2000,20,2,,,\n"
                   "3,,,,,,,,\n4,,,,,,,,\n5,3333,丙,50,30,3,,,\n")


def shown_selection(program, selected):
    """The data rows drawn in the colour of selected, read off the screen."""
    layout = program.grid()
    shot = Shot(program.window, layout)
    rows = (shot.height - layout.TOP) // layout.row_height
    return [row for row in range(1, rows) if most_common(shot.cell(2, row)) == selected]


@case(files={"Dorvanta.csv": THREE_ROWS})
def selection_shown_after_add_and_delete(program):
    """The window shows the rows from the anchor to the current row selected,
    and after Add and after Delete the current row alone: the one the rows
    were inserted at, and the new last row once the rows below it went."""
    start_loaded(program)
    layout = program.grid()
    # Row 1 is current and so selected from the start.
    selected = most_common(Shot(program.window, layout).cell(2, 1))

    def wait_shown(rows, what):
        wait_until(f"{what}: rows {rows} shown selected",
                   lambda: shown_selection(program, selected) == rows)
    wait_shown([1], "at the start")
    program.click_cell(1, 2)
    program.click_cell(2, 3, shift=True)
    wait_shown([2, 3], "a shift-click")
    program.click_button("add")
    wait_shown([3], "Add")
    program.click_cell(2, 5, shift=True)
    wait_shown([3, 4, 5], "a shift-click")
    program.click_button("delete")
    dialog = program.wait_window("Confirmation")
    program.key(dialog, "Return")
    wait_until("the question to close", lambda: not program.windows("Confirmation"))
    wait_shown([2], "Delete")
    save_and_check(program, CAPTIONS + "1,1111,甲,100,10,1,,,\n2,2222,乙,2000,20,2,,,\n")


def delete_rows_1_and_2(program, answer):
    """Selects rows 2 to 1 upward, presses Delete and answers the question."""
    start_loaded(program)
    program.click_cell(1, 2)
    program.click_cell(2, 1, shift=True)
    program.click_button("delete")
    dialog = program.wait_window("Confirmation")
    program.key(dialog, answer)
    wait_until("the question to close", lambda: not program.windows("Confirmation"))


@case(files={"Dorvanta.csv": THREE_ROWS})
def delete_confirmed(program):
    """OK removes the selected rows; the row left is numbered 1."""
    delete_rows_1_and_2(program, "Return")
    save_and_check(program, CAPTIONS + "1,3333,丙,50,30,3,,,\n")


@case(files={"Dorvanta.csv": THREE_ROWS})
def delete_cancelled(program):
    """Escape keeps every row, and the numbers as they were."""
    delete_rows_1_and_2(program, "Escape")
    save_and_check(program, THREE_ROWS)


@case(files={"Dorvanta.csv": THREE_ROWS})
def sort_by_caption(program):
    """A number cell sorts nothing; the caption 保有株数 orders the rows by
    shares, largest first, and numbers them anew."""
    start_loaded(program)
    program.click_cell(0, 2)
    save_and_check(program, THREE_ROWS)
    program.click_cell(3, 0)
    save_and_check(program, CAPTIONS + "1,2222,乙,2000,20,2,,,\n2,1111,甲,100,10,1,,,\n"
                   "3,3333,丙,50,30,3,,,\n")


PRICES = (
    CAPTIONS
    + "1,1111,甲,100,180.2,1,,,\n"
    + '2,2222,乙,100,"7,850",2,,,\n'
    + '3,3333,丙,100,"12,000",3,,,\n'
    + "4,4444,丁,100,999,4,,,\n"
)


@case(files={"Dorvanta.csv": PRICES})
def sort_prices_with_separators(program):
    """The caption 取得単価 orders prices written with thousands separators
    by the number they show."""
    start_loaded(program)
    program.click_cell(4, 0)
    save_and_check(program, CAPTIONS + '1,3333,丙,100,"12,000",3,,,\n'
                   '2,2222,乙,100,"7,850",2,,,\n3,4444,丁,100,999,4,,,\n'
                   "4,1111,甲,100,180.2,1,,,\n")
