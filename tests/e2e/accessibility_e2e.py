#!/usr/bin/python3
"""Reads the real program as a screen reader does: through the AT-SPI
accessibility bus, with the toolkit's gail and atk-bridge modules loaded,
while xdotool plays the user's keyboard and mouse.

Usage: /usr/bin/python3 accessibility_e2e.py --binary PATH --send-close PATH --button-places PATH
Run it on a session bus of its own inside an X server started with -dpi 96:
tests/support/private_xvfb.py --session-bus does both in ctest. pyatspi
comes from the system's Python.
"""
import os
import sys

# The modules are read from the source tree, which a test leaves as it was.
sys.dont_write_bytecode = True

from harness import TIMEOUT, case, check, main, wait_until, xdotool  # noqa: E402
from holdings import CAPTIONS  # noqa: E402

HOLDINGS = CAPTIONS + "".join(
    f"{i},100{i},名前{i},{i}00,{i}000,{i}0,,,\n" for i in range(1, 5))
# 100×10 + 200×20 + 300×30 + 400×40
TOTAL_LINE = "合計配当金額 = 30,000"


class Reader:
    """The screen reader's side: the accessibility tree and its events."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.atspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(
            self.events.append, "object:active-descendant-changed",
            "object:state-changed:focused", "object:property-change:accessible-name")

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait(self, what, probe, timeout=TIMEOUT):
        def pumped_probe():
            self.pump()
            try:
                return probe()
            except Exception:  # an object that vanished between two questions
                return None
        return wait_until(what, pumped_probe, timeout)

    def application(self, pid):
        desktop = self.atspi.Registry.getDesktop(0)
        return self.wait("the program on the accessibility bus", lambda: next(
            (app for app in desktop if app and app.get_process_id() == pid), None))

    def find(self, root, role, name=None):
        """The first object of a role (and name) under root. Tables manage
        their children, which a reader never walks, so neither does this."""
        pending = [root]
        while pending:
            node = pending.pop(0)
            if node.getRole() == role and (name is None or node.name == name):
                return node
            if node.getRole() != self.atspi.ROLE_TABLE:
                pending.extend(child for child in node if child)
        return None

    def take(self, what, match):
        """Waits for an event that match accepts; earlier ones are dropped."""
        def found():
            while self.events:
                event = self.events.pop(0)
                if match(event):
                    return event
            return None
        return self.wait(what, found)


def click_object(program, accessible):
    x, y, width, height = accessible.queryComponent().getExtents(0)  # screen coordinates
    xdotool("mousemove", x + width // 2, y + height // 2)
    xdotool("click", "1")


@case(files={"Dorvanta.csv": HOLDINGS}, screen_reader=True)
def accessibility(program):
    reader = Reader()
    atspi = reader.atspi
    program.start()
    program.wait_main_window()
    app = reader.application(program.process.pid)
    frame = reader.wait("the window", lambda: reader.find(app, atspi.ROLE_FRAME, "Haruvest"))

    grid = reader.find(frame, atspi.ROLE_TABLE)
    check(grid is not None, "a table in the window")
    table = grid.queryTable()
    check((table.nRows, table.nColumns) == (4, 8), f"4 x 8 data cells: {table.nRows} x {table.nColumns}")
    check(table.getColumnHeader(1).name == "銘柄", "the name column's header")
    name3 = table.getAccessibleAt(2, 1)
    check((name3.getRole(), name3.name) == (atspi.ROLE_TABLE_CELL, "名前3"),
          f"row 3's name cell: {name3.getRoleName()} {name3.name!r}")
    check(table.getRowHeader(2).name == "3", "row 3's header is its number")

    def focus_on(name, row):
        def match(event):
            cell = event.any_data
            return (event.type == "object:active-descendant-changed" and cell is not None
                    and cell.name == name and table.getRowAtIndex(cell.getIndexInParent()) == row)
        return match

    # A click where the table says row 1's name cell is makes it current.
    click_object(program, table.getAccessibleAt(0, 1))
    reader.take("focus on row 1's name cell", focus_on("名前1", 0))
    program.key(program.window, "Down")
    cell = reader.take("focus on row 2's name cell", focus_on("名前2", 1)).any_data
    check(cell.getState().contains(atspi.STATE_FOCUSED), "the new current cell is focused")

    # F2 opens the editor, which the reader meets as editable text in the cell.
    program.key(program.window, "F2")
    editor = reader.take("focus in the cell editor", lambda e: (
        e.type.startswith("object:state-changed:focused") and e.detail1 == 1
        and e.source.getRole() == atspi.ROLE_TEXT)).source
    check(editor.getState().contains(atspi.STATE_EDITABLE), "the editor is editable")
    check(editor.parent.name == "名前2" and editor.queryText().getText(0, -1) == "名前2",
          "the editor edits row 2's name")
    program.key(program.window, "Escape")
    reader.take("focus back on the cell", focus_on("名前2", 1))

    program.key(program.window, "shift+Down", "shift+Down")
    reader.wait("rows 2 to 4 selected", lambda: list(table.getSelectedRows()) == [1, 2, 3])
    selection = grid.querySelection()
    first = selection.getSelectedChild(0)
    check(selection.nSelectedChildren == 3 and first.name == "1002",
          f"each selected row a child, by its first cell: {selection.nSelectedChildren}, {first}")

    calc = reader.find(frame, atspi.ROLE_PUSH_BUTTON, "計算")
    save = reader.find(frame, atspi.ROLE_PUSH_BUTTON, "保存")
    check(calc.description == "配当を計算", f"計算's description: {calc.description!r}")
    check(save.description == "Dorvanta.csvとして保存", f"保存's description: {save.description!r}")
    total = reader.find(frame, atspi.ROLE_STATUS_BAR, "合計")
    check(total is not None, "the total line named by its caption")
    click_object(program, calc)
    reader.take("the total line's new name", lambda e: (
        e.type == "object:property-change:accessible-name" and e.source == total
        and e.source.name == TOTAL_LINE))
    # The calculation changed the table, so the close asks about saving;
    # 保存しない is the button after the default 保存.
    program.close()
    question = program.wait_window("Confirmation")
    program.key(question, "Tab", "Return")
    check(program.wait_exit() == 0, "exit status 0")


if __name__ == "__main__":
    check(os.environ.get("DBUS_SESSION_BUS_ADDRESS"),
          "a session bus (run under private_xvfb.py --session-bus)")
    # The one case registered here; the harness runs it like any other.
    sys.exit(main([*sys.argv[1:], "accessibility"]))
