#!/usr/bin/env python3
"""The folder of one test run: everything the run writes goes in it, and it
goes when the run ends, together with any process still running from it.

Usage: run_folder.py [--session-bus] COMMAND [ARG...]

runs COMMAND with its temporary files (TMPDIR), a home (HOME and the XDG_*
folders) and a runtime folder of the run's own, and, with --session-bus, a
D-Bus session bus of the run's own. The command's exit status is this
script's.

The run folder lies where programs may be run, since tests copy the program
and stand-in tools into it: in TMPDIR, /tmp or /var/tmp, the first that
allows it (a hardened machine mounts /tmp noexec), else in the build tree's
test-scratch folder (HARUVEST_TEST_SCRATCH). The temporary folders come
first because a build tree in a home that only its user may enter cannot be
reached by the tests that run a program as another user.

Other test scripts import it: RunFolder, private_home, start_session_bus and
stop.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STOP_TIMEOUT = 10.0


def allows_running_programs(folder):
    try:
        return os.access(folder, os.W_OK | os.X_OK) and not (
            os.statvfs(folder).f_flag & os.ST_NOEXEC)
    except OSError:
        return False


def scratch_parent():
    """Where run folders are made."""
    candidates = [os.environ.get("TMPDIR"), "/tmp", "/var/tmp",
                  os.environ.get("HARUVEST_TEST_SCRATCH")]
    for folder in filter(None, candidates):
        if folder == candidates[-1]:
            os.makedirs(folder, exist_ok=True)
        if allows_running_programs(folder):
            return folder
    raise OSError("no folder for the tests' files allows running programs: "
                  "set TMPDIR to one that does")


def private_home(home, environment):
    """Makes home the HOME of environment, with the XDG folders in it, so that
    nothing the toolkit, GLib, D-Bus, AT-SPI or an input method keeps for a
    user lands in a real home."""
    folders = {"XDG_CONFIG_HOME": ".config", "XDG_CACHE_HOME": ".cache",
               "XDG_DATA_HOME": ".local/share", "XDG_STATE_HOME": ".local/state"}
    for name, folder in folders.items():
        environment[name] = os.path.join(home, folder)
        os.makedirs(environment[name], exist_ok=True)
    environment["HOME"] = home
    return environment


class RunFolder:
    """A fresh folder with tmp, home and runtime in it."""

    def __init__(self, name="run"):
        self.path = tempfile.mkdtemp(prefix=f"haruvest-{name}-", dir=scratch_parent())
        # Tests that run a program as another user reach their files in here.
        os.chmod(self.path, 0o755)
        self.tmp = os.path.join(self.path, "tmp")
        os.mkdir(self.tmp)
        os.chmod(self.tmp, 0o1777)
        self.home = os.path.join(self.path, "home")
        self.runtime = os.path.join(self.path, "runtime")
        os.mkdir(self.runtime, 0o700)

    def environment(self, base=None):
        """base (the process's own by default) with the run's folders. The
        desktop's session bus is left out: a service it starts would write
        into the real home."""
        environment = private_home(self.home, dict(os.environ if base is None else base))
        environment.update(TMPDIR=self.tmp, XDG_RUNTIME_DIR=self.runtime,
                           DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(
                               self.runtime, "no-bus"))
        return environment

    def stop_processes(self):
        stop_processes_within(self.path)

    def remove(self):
        self.stop_processes()
        # A test may have left a folder without write permission.
        for top, dirs, files in os.walk(self.path):
            for name in dirs:
                try:
                    os.chmod(os.path.join(top, name), 0o755, follow_symlinks=False)
                except OSError:
                    pass
        shutil.rmtree(self.path, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.remove()


def stop(process, timeout=STOP_TIMEOUT):
    """Ends a process started with Popen as a daemon expects to be ended, so
    that it removes its sockets: SIGTERM, and SIGKILL only when it does not
    end in time."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def processes_within(folder):
    """The processes whose HOME lies in folder: the daemons that a run's
    processes started, which have left their parents."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                homes = [v for v in f.read().split(b"\0") if v.startswith(b"HOME=")]
        except OSError:
            continue
        if any((home[len(b"HOME="):] + b"/").startswith(os.fsencode(folder) + b"/")
               for home in homes):
            found.append(int(pid))
    return [pid for pid in found if pid != os.getpid()]


def stop_processes_within(folder, timeout=STOP_TIMEOUT):
    """SIGTERM to every process of the run, a wait for them to end, and
    SIGKILL for those still there."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        pids = processes_within(folder)
        for pid in pids:
            try:
                os.kill(pid, sig)
            except OSError:
                pass
        end = time.monotonic() + timeout
        while pids and time.monotonic() < end:
            # Ended children of this process are reaped, so that they leave /proc.
            try:
                while os.waitpid(-1, os.WNOHANG)[0]:
                    pass
            except ChildProcessError:
                pass
            pids = [pid for pid in pids if running(pid)]
            if pids:
                time.sleep(0.05)
        if not pids:
            return


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def start_session_bus(environment, folder, prefix=(), **options):
    """A D-Bus session bus listening in folder rather than in /tmp, where the
    session configuration would put it. Sets environment's bus address and
    returns the daemon's Popen, to be ended with stop()."""
    bus = subprocess.Popen([*prefix, "dbus-daemon", "--session", "--nofork", "--print-address=1",
                            "--address=unix:dir=" + folder], env=environment,
                           stdout=subprocess.PIPE, start_new_session=True, **options)
    address = bus.stdout.readline().decode().strip()
    if not address:
        stop(bus)
        raise OSError("the session bus did not start")
    environment["DBUS_SESSION_BUS_ADDRESS"] = address
    return bus


def run(command, environment):
    """Runs command to its end and returns its exit status; ctest's SIGTERM
    for a test that runs too long is passed on to it."""
    child = subprocess.Popen(command, env=environment)
    signal.signal(signal.SIGTERM, lambda *_: child.terminate())
    return child.wait()


def command_line(usage):
    """The command and whether it is to have a session bus of its own, from
    the arguments [--session-bus] COMMAND [ARG...]; without a command, the
    usage and exit status 2."""
    arguments = sys.argv[1:]
    session_bus = arguments[:1] == ["--session-bus"]
    command = arguments[1:] if session_bus else arguments
    if not command:
        sys.stderr.write(usage)
        sys.exit(2)
    return command, session_bus


def main():
    command, session_bus = command_line(__doc__)
    with RunFolder() as folder:
        environment = folder.environment()
        bus = start_session_bus(environment, folder.runtime) if session_bus else None
        try:
            return run(command, environment)
        finally:
            if bus:
                stop(bus)


if __name__ == "__main__":
    sys.exit(main())
