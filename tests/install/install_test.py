#!/usr/bin/env python3
"""Installs the program into a temporary prefix as scripts/run does, and
checks what lands where, what uninstalling leaves, how the user's files move
into the program's folder, and, under an X server, that the menu entry starts
the program and that its window shows the icon.

Usage: install_test.py --build BUILD_DIR --source SOURCE_DIR CASE
"""
import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from polling import TIMEOUT, Failure, check, wait_until  # noqa: E402

# The settings the program and its set-up write when there were none.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Haruvest.ini"),
          encoding="utf-8", newline="") as defaults:
    DEFAULT_INI = defaults.read()
HOLDINGS = ",銘柄No,銘柄,保有株数,取得単価,予想1株配当,予想配当,利回り,割合%\n1,1234,見本,100,2500,60,,,\n"
CUSTOM_INI = "[SBI]\n銘柄No=2\n銘柄=3\n保有株数=6\n取得単価=7\n予想1株配当=20\n"
ICON_SIZES = (48, 256)
# The icon compiled into the program, for where no installed one is found.
BUILT_IN_ICON_SIZES = (48,)
# A prefix folder whose name needs quoting in the entry's Exec key.
AWKWARD_PREFIX = 'my "prefix" $x'
# Written by the desktop's tools, not installed by us.
CACHES = {"share/icons/hicolor/icon-theme.cache", "share/applications/mimeinfo.cache"}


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


def exec_arguments(value):
    """The command line of a menu entry's Exec value: first the escapes of a
    string value are undone, then the arguments split at blanks, where an
    argument between double quotes keeps its blanks and a backslash in it
    stands before a literal ", `, $ or backslash; %% is a literal %."""
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    text, i = "", 0
    while i < len(value):
        if value[i] == "\\" and value[i + 1:i + 2] in escapes:
            text += escapes[value[i + 1]]
            i += 2
        else:
            text += value[i]
            i += 1
    arguments, current, i = [], None, 0
    while i < len(text):
        if text[i] == " ":
            if current is not None:
                arguments.append(current)
            current = None
        elif text[i] == '"':
            current = current or ""
            i += 1
            while i < len(text) and text[i] != '"':
                if text[i] == "\\" and text[i + 1:i + 2] in ('"', "`", "$", "\\"):
                    i += 1
                current += text[i]
                i += 1
            check(i < len(text), f"the quote in {value} is closed")
        else:
            current = (current or "") + text[i]
        i += 1
    if current is not None:
        arguments.append(current)
    return [argument.replace("%%", "%") for argument in arguments]


def png_size(path):
    data = read(path, "rb")
    check(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is a PNG")
    return struct.unpack(">II", data[16:24])


class Prefix:
    def __init__(self, options, name="prefix"):
        self.options = options
        self.root = tempfile.mkdtemp(prefix="haruvest-install-")
        self.prefix = os.path.join(self.root, name)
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
    svg = "icons/hicolor/scalable/apps/haruvest.svg"
    check(read(p.path("share/" + svg), "rb") == read(os.path.join(data, svg), "rb"),
          f"share/{svg} is {svg}")
    for n in ICON_SIZES:
        size = png_size(p.path(f"share/icons/hicolor/{n}x{n}/apps/haruvest.png"))
        check(size == (n, n), f"the {n} px icon is {size}")

    # The installed entry is the one in data/ but for its Exec line, which
    # starts the installed program by its path, whatever PATH holds; it shows
    # the installed icon, and the description points at it.
    installed_entry = p.path("share/applications/haruvest.desktop")
    source_lines = read(os.path.join(data, "haruvest.desktop")).splitlines()
    installed_lines = read(installed_entry).splitlines()
    changed = [(a, b) for a, b in zip(source_lines, installed_lines) if a != b]
    check(len(installed_lines) == len(source_lines) and len(changed) == 1
          and changed[0][0] == "Exec=haruvest", f"the entry differs from data/ in {changed}")
    check_entry_starts(p)
    check(desktop_entry(installed_entry).get("Icon") == "haruvest", "Icon names the icon")
    check(launchable == "haruvest.desktop", f"the description launches {launchable}")


def check_entry_starts(p):
    """The installed entry is valid and its Exec is the installed program's path."""
    installed_entry = p.path("share/applications/haruvest.desktop")
    validation = subprocess.run(["desktop-file-validate", installed_entry], capture_output=True,
                                text=True, timeout=60)
    check(validation.returncode == 0 and not validation.stdout + validation.stderr,
          f"desktop-file-validate says:\n{validation.stdout}{validation.stderr}")
    arguments = exec_arguments(desktop_entry(installed_entry)["Exec"])
    check(arguments == [p.path("share/haruvest/haruvest")],
          f"Exec starts {arguments}, not the installed program")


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


def case_path_hint(p):
    # A first install into ~/.local: Debian's ~/.profile puts ~/.local/bin on
    # PATH only from the next login. The hint says how to start the program
    # meanwhile and what brings the folder onto PATH; with the folder on PATH
    # it says nothing.
    home = os.path.join(p.root, "home")
    prefix = os.path.join(home, ".local")
    program = os.path.join(prefix, "bin/haruvest")
    debian_profile = 'if [ -d "$HOME/.local/bin" ] ; then\n    PATH="$HOME/.local/bin:$PATH"\nfi\n'
    for profile, path, expected in (
            (debian_profile, "/usr/bin:/bin",
             ["from the menu", program, "log out and in again"]),
            ("", "/usr/bin:/bin",
             ["from the menu", program, f'export PATH={prefix}/bin:"$PATH"']),
            (debian_profile, f"/usr/bin:{prefix}/bin:/bin", [])):
        write(os.path.join(home, ".profile"), profile)
        environment = {"HOME": home, "PATH": path}
        said = run([os.path.join(p.options.source, "scripts/path-hint"), prefix], env=environment)
        check(all(part in said for part in expected) and bool(said) == bool(expected),
              f"with PATH {path} and ~/.profile {profile!r} the hint says:\n{said}")


# Stand-ins for the system's tools, so that the package step can be watched
# from outside without root, a package manager or the network. Each records
# how it was called in $CALLS.
FAKE_TOOLS = {
    "dpkg-query": "exit 1",  # nothing is installed
    "locale": "echo C.utf8",
    "apt-get": """echo "apt-get $*" >>"$CALLS"
[ "$2" = install ] || exit 0
i=0
while [ $i -lt 1000 ]; do echo "Unpacking package$i ..."; i=$((i + 1)); done
echo "0 upgraded, 1000 newly installed, 0 to remove and 0 not upgraded."
""",
    "localedef": 'echo "localedef $*" >>"$CALLS"',
    "id": 'echo "$USER_ID"',
}
# dpkg of an x86-64 machine that knows the foreign architectures in $FOREIGN.
AMD64_DPKG = """case "$1" in
--print-architecture) echo amd64 ;;
--print-foreign-architectures) [ -z "$FOREIGN" ] || echo "$FOREIGN" ;;
*) echo "dpkg $*" >>"$CALLS" ;;
esac
"""
SUDO = {
    "allowed": 'echo "sudo $*" >>"$CALLS"; [ "$1" = -v ] || exec "$@"',
    "refused": 'echo "sudo $*" >>"$CALLS"; echo "user is not in the sudoers file." >&2; exit 1',
}


def run_install_deps(p, user_id, sudo=None, foreign=None):
    """Runs scripts/install-deps test among stand-in tools; gives its exit
    status, what it said, what it called and its log. With foreign (the
    architectures dpkg knows besides its own, perhaps none) the machine is
    an x86-64 one, which also cross-builds for arm64."""
    scratch = tempfile.mkdtemp(dir=p.root)
    tools = os.path.join(scratch, "tools")
    os.makedirs(tools)
    for name in ("bash", "env", "grep", "mkdir", "tail"):
        os.symlink(shutil.which(name), os.path.join(tools, name))
    fakes = {**FAKE_TOOLS, **({"sudo": SUDO[sudo]} if sudo else {}),
             **({"dpkg": AMD64_DPKG} if foreign is not None else {})}
    for name, body in fakes.items():
        with open(os.path.join(tools, name), "w") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(os.path.join(tools, name), 0o755)
    home = os.path.join(scratch, "home")
    calls = os.path.join(scratch, "calls")
    environment = {"PATH": tools, "HOME": home, "CALLS": calls, "USER_ID": str(user_id),
                   "FOREIGN": foreign or ""}
    result = subprocess.run([os.path.join(p.options.source, "scripts/install-deps"), "test"],
                            env=environment, capture_output=True, text=True, timeout=60)
    log = os.path.join(home, ".cache/haruvest/install-deps.log")
    return (result.returncode, result.stdout + result.stderr,
            read(calls).splitlines() if os.path.exists(calls) else [],
            read(log) if os.path.exists(log) else None)


def case_deps_without_sudo(p):
    # A user without sudo, or whom sudo refuses, learns what is missing and
    # the one command to run as root, and nothing is attempted.
    for sudo in (None, "refused"):
        code, said, calls, log = run_install_deps(p, 1000, sudo)
        check(code != 0, f"stops (sudo {sudo}):\n{said}")
        check(not any(call.startswith(("apt-get", "localedef")) for call in calls) and log is None,
              f"installs nothing (sudo {sudo}): {calls}")
        lines = said.splitlines()
        check(any(line.startswith("Missing Debian packages: cmake make g++") for line in lines)
              and "Missing locales: de_DE.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8" in lines,
              f"names what is missing:\n{said}")
        commands = [line.strip() for line in lines if line.strip().startswith("su -l -c '")]
        check(len(commands) == 1 and commands[0].endswith("'"), f"one command for root:\n{said}")
        steps = commands[0][len("su -l -c '"):-1].split(" && ")
        check(steps[0] == "apt-get update"
              and steps[1].startswith("apt-get install -y --no-install-recommends cmake ")
              and steps[1].endswith(" python3-pyatspi")
              and steps[2:] == [f"localedef -i {n} -f UTF-8 {n}.UTF-8"
                                for n in ("de_DE", "fr_FR", "ja_JP")],
              f"the command installs it all: {steps}")


def case_deps_summarised(p):
    # As root, and through sudo, the package step shows a few lines; apt-get's
    # whole output is in the log it names.
    for user_id, sudo in ((0, None), (1000, "allowed")):
        code, said, calls, log = run_install_deps(p, user_id, sudo)
        check(code == 0, f"installs (user {user_id}):\n{said}")
        ran = [call for call in calls if not call.startswith("sudo ")]
        check(len(ran) == 5 and ran[0] == "apt-get -q update"
              and ran[1].startswith("apt-get -q install -y --no-install-recommends cmake make g++ ")
              and ran[2:] == [f"localedef -i {n} -f UTF-8 {n}.UTF-8"
                              for n in ("de_DE", "fr_FR", "ja_JP")],
              f"updates, installs and makes the locales: {calls}")
        through_sudo = [call for call in calls if call.startswith("sudo ")]
        check(len(through_sudo) == (6 if sudo else 0), f"each step through sudo: {calls}")
        check(len(said.splitlines()) <= 6 and "1000 newly installed" in said
              and "/home/.cache/haruvest/install-deps.log" in said, f"says little:\n{said}")
        check(log is not None and log.count("Unpacking") == 1000, "the log holds apt-get's output")


def case_deps_add_arm64(p):
    # On x86-64 the arm64 packages come too, after dpkg has learnt the
    # architecture, as root, through sudo, or in the one command for root.
    arm64 = ["g++-aarch64-linux-gnu", "qemu-user", "libgmp-dev:arm64", "libgtest-dev:arm64",
             "libgtk2.0-dev:arm64"]
    for user_id, sudo, foreign in ((0, None, ""), (1000, "allowed", "i386"), (0, None, "arm64")):
        code, said, calls, log = run_install_deps(p, user_id, sudo, foreign)
        ran = [call for call in calls if not call.startswith("sudo ")]
        install = next((call.split() for call in ran if call.startswith("apt-get -q install")), [])
        added = ["dpkg --add-architecture arm64"] if foreign != "arm64" else []
        check(code == 0 and ran[:len(added) + 1] == added + ["apt-get -q update"],
              f"adds the architecture when dpkg lacks it (knows {foreign!r}): {calls}")
        check(all(package in install for package in arm64),
              f"installs the arm64 packages: {install}")
    code, said, calls, log = run_install_deps(p, 1000, None, "")
    commands = [line.strip() for line in said.splitlines() if line.strip().startswith("su -l -c '")]
    steps = commands[0][len("su -l -c '"):-1].split(" && ") if commands else []
    check(code != 0 and not calls and steps[:2] == ["dpkg --add-architecture arm64", "apt-get update"]
          and "libgtest-dev:arm64" in steps[2],
          f"the command for root adds the architecture first: {steps}")


def x_answer(*args):
    """What an X tool says, or None when it fails: a window listed a moment
    ago may be gone by the time it is asked about."""
    answer = subprocess.run(args, capture_output=True, text=True, timeout=TIMEOUT)
    return answer.stdout if answer.returncode == 0 and not answer.stderr.strip() else None


class Window:
    """The program's main window, once it is shown, and the process behind it."""

    def __init__(self, pid_of=None):
        def shown():
            found = x_answer("xdotool", "search", "--onlyvisible", "--name", "^Haruvest$")
            for window in (found or "").split():
                pid = x_answer("xdotool", "getwindowpid", window)
                if pid and (pid_of is None or int(pid) == pid_of):
                    return window, int(pid)
            return None
        self.id, self.pid = wait_until("the window titled Haruvest", shown)

    def property(self, *args):
        return wait_until(f"the window's {args[-1]}",
                          lambda: x_answer("xprop", "-id", self.id, *args))

    def icon_sizes(self):
        """The sizes of the images in _NET_WM_ICON: width, height and the
        pixels of each image, one after the other."""
        def icons():
            answer = x_answer("xprop", "-id", self.id, "-len", "100000000", "-notype", "32c",
                              "_NET_WM_ICON")
            return answer if answer and "=" in answer else None
        # The program sets its icons once the window shows.
        text = wait_until("the window's icons", icons)
        numbers = [int(n) for n in text.split("=", 1)[1].split(",")]
        sizes, i = [], 0
        while i + 2 <= len(numbers):
            width, height = numbers[i], numbers[i + 1]
            pixels = numbers[i + 2:i + 2 + width * height]
            check(len(pixels) == width * height and any(pixels),
                  f"the {width} x {height} icon has its pixels")
            sizes.append((width, height))
            i += 2 + width * height
        return sizes

    def wm_class(self):
        text = self.property("-notype", "WM_CLASS")
        return [part.strip().strip('"') for part in text.split("=", 1)[1].split(",")]

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def desktop_environment(p):
    """A user's environment in which PATH lacks the prefix's bin. Its runtime
    folder is the case's own: an input method such as uim would otherwise
    keep its socket in the real home, whatever HOME says."""
    home = os.path.join(p.root, "home")
    runtime = os.path.join(p.root, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, PATH="/usr/bin:/bin",
                NO_AT_BRIDGE="1", LANG="C.UTF-8")


def case_menu_entry_starts_program(p):
    # Started as a desktop starts it, by the entry's Exec through GLib, the
    # program runs from its installed folder, names the window class the
    # entry expects, and shows the installed icons in both sizes.
    p.install()
    check_entry_starts(p)
    entry_path = p.path("share/applications/haruvest.desktop")
    # The program keeps what it inherits open, so its output goes to a file.
    log_path = os.path.join(p.root, "launch.log")
    with open(log_path, "w+") as log:
        started = subprocess.run(["gio", "launch", entry_path], env=desktop_environment(p),
                                 stdout=log, stderr=subprocess.STDOUT, timeout=60)
        check(started.returncode == 0, f"gio launch failed: {read(log_path)}")
    window = Window()
    try:
        program = os.readlink(f"/proc/{window.pid}/exe")
        check(program == os.path.realpath(p.path("share/haruvest/haruvest")),
              f"the entry started {program}")
        wm_class = window.wm_class()
        check(wm_class[1:] == [desktop_entry(entry_path)["StartupWMClass"]],
              f"the window's class {wm_class} is the entry's StartupWMClass")
        sizes = window.icon_sizes()
        check(sorted(sizes) == [(n, n) for n in ICON_SIZES], f"the window's icons are {sizes}")
    finally:
        window.close()


def case_window_icon_built_in(p):
    # Without the installed icons the program shows the one compiled into it.
    p.install()
    for n in ICON_SIZES:
        os.remove(p.path(f"share/icons/hicolor/{n}x{n}/apps/haruvest.png"))
    process = subprocess.Popen([p.path("bin/haruvest")], env=desktop_environment(p),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = Window(process.pid)
        sizes = window.icon_sizes()
        check(sizes == [(n, n) for n in BUILT_IN_ICON_SIZES], f"the window's icons are {sizes}")
    finally:
        process.kill()
        process.wait()


# Cases that install into a prefix of their own name.
PREFIX_NAMES = {"menu_entry_starts_program": AWKWARD_PREFIX}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("case")
    options = parser.parse_args()
    case = globals().get("case_" + options.case)
    if case is None:
        sys.exit(f"no case {options.case}")
    p = Prefix(options, PREFIX_NAMES.get(options.case, "prefix"))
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
