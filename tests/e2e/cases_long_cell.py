"""One cell of many megabytes: loaded, drawn and saved back within a bound on
memory."""
import os
import time

from harness import Failure, GridLayout, Program, case, check, grid_if_drawn, screenshot, wait_until
from holdings import CAPTIONS


def peak_memory(process):
    """The most resident memory the process has had, in bytes."""
    with open(f"/proc/{process.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise Failure("no VmHWM in the process status")


def wait_bytes(program, name, content):
    """Waits until the file holds exactly these bytes; the size is checked
    first, so a large file is read once it is complete."""
    path = program.path(name)

    def written():
        if not os.path.exists(path) or os.path.getsize(path) != len(content):
            return False
        with open(path, "rb") as f:
            return f.read() == content
    wait_until(f"{name} to hold the expected {len(content)} bytes", written, timeout=120)


@case(timeout=300)
def long_cell(program):
    """A name of many megabytes loads, shows, and is saved back byte for byte
    after another cell was edited, while the program's peak memory stays a
    small multiple of the file's size."""
    empty = Program(program.options)
    try:
        empty.start()
        empty.wait_main_window()
        empty.grid()
        baseline = peak_memory(empty.process)
    finally:
        empty.finish()

    unit = "長い銘柄名Haruvest".encode()
    name = unit * (program.options.cell_mb * 1024 * 1024 // len(unit))
    head = CAPTIONS.encode() + b"1,1234," + name + b",100,2500,60,,,\n"
    loaded = head + "2,5678,例,200,1234,35,,,\n".encode()
    with open(program.path("Dorvanta.csv"), "wb") as f:
        f.write(loaded)

    started = time.monotonic()
    program.start()
    # Reading and splitting 100 MB takes seconds on a loaded machine.
    program.wait_main_window(timeout=120)
    # The long name fills the width: the number, code and name columns show.
    layout = wait_until("the grid to be drawn",
                        lambda: grid_if_drawn(program.window, 3), timeout=120)
    shown = time.monotonic() - started
    width, height, pixels = screenshot(program.window)
    y = GridLayout.TOP + layout.row_height
    colours = {bytes(pixels[(row * width + x) * 3:(row * width + x) * 3 + 3])
               for row in range(y + 2, y + layout.row_height - 2)
               for x in range(layout.lefts[2] + 2, width - 2)}
    check(len(colours) > 10, f"the name drawn in its cell, not {len(colours)} colours")

    os.remove(program.path("Dorvanta.csv"))
    program.click_cell(1, 2, columns=3)
    program.type(program.window, "9999")
    started = time.monotonic()
    program.click_button("save")
    wait_bytes(program, "Dorvanta.csv", head + "2,9999,例,200,1234,35,,,\n".encode())
    saved = time.monotonic() - started
    peak = peak_memory(program.process)
    megabyte = 1024 * 1024
    print(f"long_cell: a {len(loaded) / megabyte:.0f} MB file shown after {shown:.1f} s, "
          f"saved in {saved:.1f} s; peak memory {peak / megabyte:.0f} MB, "
          f"{baseline / megabyte:.0f} MB with an empty table")
    # Loading holds the file's bytes, the field split from its line and the
    # cell the field is stored in at once; saving the table and the bytes to
    # write: three times the file, and a little room.
    check(peak - baseline <= 3.5 * len(loaded),
          f"peak memory {peak} within three and a half times the file's {len(loaded)} "
          f"bytes above the {baseline} of an empty table")
    program.close()
    check(program.wait_exit() == 0, "exit status 0")
