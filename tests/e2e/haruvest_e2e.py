#!/usr/bin/env python3
"""Drives the real program under an X server as a user would: xdotool moves
the pointer, clicks and types; the files beside the program show the result.

Usage: haruvest_e2e.py --binary PATH --send-close PATH --button-places PATH CASE
       haruvest_e2e.py --list
Run it inside an X server started with -dpi 96 (tests/support/private_xvfb.py
does that in ctest). The cases stand in the cases_*.py beside this file, one
theme each; harness.py is what they stand on.
"""
import glob
import importlib
import os
import sys

# The modules are read from the source tree, which a test leaves as it was.
sys.dont_write_bytecode = True

from harness import main  # noqa: E402

# Each case module registers its cases as it is imported.
for path in sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                          "cases_*.py"))):
    importlib.import_module(os.path.splitext(os.path.basename(path))[0])

if __name__ == "__main__":
    sys.exit(main())
