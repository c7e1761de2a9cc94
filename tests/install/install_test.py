#!/usr/bin/env python3
"""Installs the program into a temporary prefix as scripts/run does, and
checks what lands where, what uninstalling leaves, and how the user's files
move into the program's folder.

Usage: install_test.py --build BUILD_DIR --source SOURCE_DIR CASE
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

DEFAULT_INI = "[SBI]\n銘柄No=4\n銘柄=5\n保有株数=8\n取得単価=10\n予想1株配当=35\n"
HOLDINGS = ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n1,1234,見本,100,2500,60,,,\n"
CUSTOM_INI = "[SBI]\n銘柄No=2\n銘柄=3\n保有株数=6\n取得単価=7\n予想1株配当=20\n"
ICON_SIZES = (48, 256)
# Written by the desktop's tools, not installed by us.
CACHES = {"share/icons/hicolor/icon-theme.cache", "share/applications/mimeinfo.cache"}


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def tree(root):
    """Every file and link under root, as paths relative to it, caches left out."""
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(folder, d))]:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found - CACHES


def run(args, env=None):
    result = subprocess.run(args, capture_output=True, text=True, env=env, timeout=60)
    check(result.returncode == 0,
          f"{' '.join(args)} exited with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def desktop_entry(path):
    entry = {}
    for line in read(path).splitlines()[1:]:
        if "=" in line:
            key, value = line.split("=", 1)
            entry[key] = value
    return entry


def png_size(path):
    data = read(path, "rb")
    check(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is a PNG")
    return struct.unpack(">II", data[16:24])


class Prefix:
    def __init__(self, options):
        self.options = options
        self.root = tempfile.mkdtemp(prefix="haruvest-install-")
        self.prefix = os.path.join(self.root, "prefix")
        self.program_dir = os.path.join(self.prefix, "share/haruvest")

    def path(self, name):
        return os.path.join(self.prefix, name)

    def install(self):
        run(["cmake", "--install", self.options.build, "--prefix", self.prefix])

    def script(self, name, *args):
        env = dict(os.environ, HARUVEST_PREFIX=self.prefix)
        return run([os.path.join(self.options.source, "scripts", name), *args], env=env)

    def finish(self):
        shutil.rmtree(self.root, ignore_errors=True)


def case_layout(p):
    p.install()
    component = ET.parse(p.path("share/metainfo/" + metainfo_name(p))).getroot()
    component_id = component.findtext("id")
    launchable = component.findtext("launchable")
    expected = {
        "bin/haruvest",
        "share/haruvest/haruvest",
        "share/applications/haruvest.desktop",
        f"share/metainfo/{component_id}.metainfo.xml",
        "share/icons/hicolor/scalable/apps/haruvest.svg",
    } | {f"share/icons/hicolor/{n}x{n}/apps/haruvest.png" for n in ICON_SIZES}
    check(tree(p.prefix) == expected, f"installed {sorted(tree(p.prefix))}")

    # A relative link, so the program resolves it to its own folder wherever the prefix is.
    link = p.path("bin/haruvest")
    check(os.readlink(link) == "../share/haruvest/haruvest", f"bin/haruvest -> {os.readlink(link)}")
    program = p.path("share/haruvest/haruvest")
    check(os.path.realpath(link) == os.path.realpath(program), "the link reaches the program")
    check(os.access(program, os.X_OK), "the program is executable")
    check(read(program, "rb") == read(os.path.join(p.options.build, "haruvest"), "rb"),
          "the installed program is the one built")

    data = os.path.join(p.options.source, "data")
    for installed, source in (("share/applications/haruvest.desktop", "haruvest.desktop"),
                              ("share/icons/hicolor/scalable/apps/haruvest.svg",
                               "icons/hicolor/scalable/apps/haruvest.svg")):
        check(read(p.path(installed), "rb") == read(os.path.join(data, source), "rb"),
              f"{installed} is {source}")
    for n in ICON_SIZES:
        size = png_size(p.path(f"share/icons/hicolor/{n}x{n}/apps/haruvest.png"))
        check(size == (n, n), f"the {n} px icon is {size}")

    # The entry starts the linked program and shows the installed icon; the
    # description points at the entry.
    entry = desktop_entry(p.path("share/applications/haruvest.desktop"))
    check(entry.get("Exec") == "haruvest" and entry.get("Icon") == "haruvest",
          f"Exec and Icon name the link and the icon: {entry}")
    check(launchable == "haruvest.desktop", f"the description launches {launchable}")


def metainfo_name(p):
    names = os.listdir(p.path("share/metainfo"))
    check(len(names) == 1, f"one AppStream file: {names}")
    return names[0]


def case_uninstall_keeps_user_files(p):
    p.install()
    write(os.path.join(p.program_dir, "Dorvanta.csv"), HOLDINGS)
    write(os.path.join(p.program_dir, "Haruvest.ini"), CUSTOM_INI)
    output = p.script("uninstall")
    check(tree(p.prefix) == {"share/haruvest/Dorvanta.csv", "share/haruvest/Haruvest.ini"},
          f"left {sorted(tree(p.prefix))}")
    check(read(os.path.join(p.program_dir, "Dorvanta.csv")) == HOLDINGS, "holdings unchanged")
    check(read(os.path.join(p.program_dir, "Haruvest.ini")) == CUSTOM_INI, "settings unchanged")
    check(p.program_dir in output and "Dorvanta.csv" in output,
          f"says where the user's files are:\n{output}")


def case_uninstall_removes_empty_folder(p):
    p.install()
    p.script("uninstall")
    check(tree(p.prefix) == set(), f"left {sorted(tree(p.prefix))}")
    hicolor = p.path("share/icons/hicolor")
    check(not os.path.isdir(hicolor) or set(os.listdir(hicolor)) <= {"icon-theme.cache"},
          f"left the icon folders {os.listdir(hicolor)}")
    check(not os.path.exists(p.program_dir), "the empty program folder is gone")


def adopt(p, old_files, program_files):
    old = os.path.join(p.root, "build")
    os.makedirs(old)
    for name, text in old_files.items():
        write(os.path.join(old, name), text)
    for name, text in program_files.items():
        write(os.path.join(p.program_dir, name), text)
    output = p.script("adopt-user-files", old, p.program_dir)
    return old, output


def contents(folder):
    if not os.path.isdir(folder):
        return {}
    return {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}


def case_moves_earlier_files(p):
    old, output = adopt(p, {"Dorvanta.csv": HOLDINGS, "Haruvest.ini": CUSTOM_INI}, {})
    check(contents(p.program_dir) == {"Dorvanta.csv": HOLDINGS, "Haruvest.ini": CUSTOM_INI},
          f"program folder holds {contents(p.program_dir)}")
    check(contents(old) == {}, f"build folder still holds {contents(old)}")
    check(output.count("Moved") == 2, f"says what moved:\n{output}")
    # Once moved, a second run has nothing to do.
    again = p.script("adopt-user-files", old, p.program_dir)
    check(again == "", f"second run says {again!r}")


def case_never_replaces_files(p):
    mine = HOLDINGS + "2,5678,別,200,1000,30,,,\n"
    old, output = adopt(p, {"Dorvanta.csv": HOLDINGS, "Haruvest.ini": DEFAULT_INI},
                        {"Dorvanta.csv": mine, "Haruvest.ini": CUSTOM_INI})
    check(contents(p.program_dir) == {"Dorvanta.csv": mine, "Haruvest.ini": CUSTOM_INI},
          f"program folder holds {contents(p.program_dir)}")
    check(contents(old) == {"Dorvanta.csv": HOLDINGS, "Haruvest.ini": DEFAULT_INI},
          "the earlier files stay where they were")
    check(output.count("Left") == 2, f"says what it left:\n{output}")


def case_writes_default_settings(p):
    _, output = adopt(p, {}, {})
    check(contents(p.program_dir) == {"Haruvest.ini": DEFAULT_INI},
          f"program folder holds {contents(p.program_dir)}")
    check("Haruvest.ini" in output, f"says it wrote the settings:\n{output}")


def case_keeps_settings(p):
    # Settings from the earlier folder win over the defaults; holdings are
    # never made up.
    adopt(p, {"Haruvest.ini": CUSTOM_INI}, {})
    check(contents(p.program_dir) == {"Haruvest.ini": CUSTOM_INI},
          f"program folder holds {contents(p.program_dir)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("case")
    options = parser.parse_args()
    case = globals().get("case_" + options.case)
    if case is None:
        sys.exit(f"no case {options.case}")
    p = Prefix(options)
    try:
        case(p)
    except Failure as failure:
        print(f"FAILED {options.case}: {failure}", file=sys.stderr)
        sys.exit(1)
    finally:
        p.finish()
    print(f"passed {options.case}")


if __name__ == "__main__":
    main()
