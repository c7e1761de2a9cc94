"""The Japanese input methods that the input-method cases run the program
under, each with Mozc: ibus, fcitx5 and uim.

Mozc will not run as root, so the session bus, the input method's daemon and
the program run as an unprivileged user with a home of the case's own; that
fresh home also gives each case a Mozc that starts with the input method off.
Every daemon is stopped by the case that started it, and a daemon that ended
before that fails the case: ibus 1.5.27, for one, ends with its parent."""
import os
import shutil
import signal
import subprocess

from harness import NOBODY, TIMEOUT, Failure, Skipped, check, wait_until

# The toolkit's files for the machine's own architecture, which the program
# is built for.
ARCH = subprocess.run(["gcc", "-print-multiarch"], capture_output=True,
                      text=True).stdout.strip()
MODULES = f"/usr/lib/{ARCH}/gtk-2.0/2.10.0/immodules"
QUERY_MODULES = f"/usr/lib/{ARCH}/libgtk2.0-0/gtk-query-immodules-2.0"
MODE_KEY = "Zenkaku_Hankaku"


def give_named_key(name):
    """Xvfb's keyboard lacks the mode key: a spare key code gets it."""
    table = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    if any(name in line.split()[3:] for line in table):
        return
    spare = [line.split()[1] for line in table if len(line.split()) == 3]
    subprocess.run(["xmodmap", "-e", f"keycode {spare[-1]} = {name} {name}"], check=True)


def ended(pid):
    """Whether a process is gone or only waits to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def stop(pid, wait):
    """SIGTERM, a wait for the end, then SIGKILL for what did not end."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        wait(TIMEOUT)
    except (subprocess.TimeoutExpired, Failure):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        wait(None)


class InputMethod:
    """One input method's daemon with Mozc on a session bus of its own, for
    one Program."""

    NAME = None  # the cases' names carry it
    GTK_MODULE = None  # GTK_IM_MODULE, and the module file im-NAME.so
    TOOLS = ()
    FILES = ()

    def __init__(self, program):
        module = os.path.join(MODULES, f"im-{self.GTK_MODULE}.so")
        for tool in ("dbus-daemon", *self.TOOLS):
            if not shutil.which(tool):
                raise Skipped(f"{tool} is not installed")
        for path in (module, QUERY_MODULES, *self.FILES):
            if not os.path.exists(path):
                raise Skipped(f"{path} is not installed")
        self.program = program
        self.processes = []
        self.daemons = []
        self.prefix = []
        if os.geteuid() == 0:
            self.prefix = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}",
                           "--clear-groups"]
        self.configure(program.home)
        if os.geteuid() == 0:
            for top, dirs, files in os.walk(program.root):
                for name in [top] + [os.path.join(top, f) for f in files]:
                    os.chown(name, NOBODY, NOBODY)
            program.share_x_authority()
        env = program.env
        # The toolkit finds the module through a module list of the case's
        # own, whether or not the system's list names it.
        modules = os.path.join(program.root, "immodules.cache")
        with open(modules, "w") as f:
            subprocess.run([QUERY_MODULES, module], stdout=f, check=True)
        os.chmod(modules, 0o644)
        env.update(GTK_IM_MODULE=self.GTK_MODULE, GTK_IM_MODULE_FILE=modules)
        bus = self.spawn(["dbus-daemon", f"--config-file={self.bus_configuration()}",
                          "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        check(env["DBUS_SESSION_BUS_ADDRESS"], "a session bus")
        self.start_daemon()
        give_named_key(MODE_KEY)

    def bus_configuration(self):
        """A session bus that starts no service of its own accord: the
        system's bus would start a second input method daemon for a client
        that asks for it before the case's own one is up, and the case's one
        would then end, its name taken."""
        path = os.path.join(self.program.root, "session-bus.conf")
        with open(path, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration'
                    ' 1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    "<busconfig><type>session</type>"
                    f"<listen>unix:dir={self.program.root}</listen><auth>EXTERNAL</auth>"
                    '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                    '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
        os.chmod(path, 0o644)
        return path

    def configure(self, home):
        """Writes the input method's settings into the case's home."""

    def start_daemon(self):
        raise NotImplementedError

    def wait_focused(self):
        """Waits until the input method serves the widget that has the focus,
        and returns its mode: one that makes its context for a widget over
        its bus lets the keys typed meanwhile through untouched."""

    def wait_switched(self, before):
        """Waits until the mode key has switched the mode from before."""

    def run(self, *command):
        return subprocess.run([*self.prefix, *command], env=self.program.env,
                              capture_output=True, text=True, timeout=TIMEOUT)

    def spawn(self, command, daemon=False, **options):
        log = open(os.path.join(self.program.root, os.path.basename(command[0]) + ".log"), "w+")
        process = subprocess.Popen([*self.prefix, *command], env=self.program.env,
                                   start_new_session=True, stderr=log, **options)
        process.log = log
        self.processes.append(process)
        if daemon:
            self.daemons.append(process)
        return process

    def check_running(self):
        """Fails when a daemon has ended before the case was over."""
        for process in self.daemons:
            if process.poll() is not None:
                process.log.seek(0)
                raise Failure(f"{process.args[len(self.prefix)]} ended early with status "
                              f"{process.returncode}: {process.log.read()[-2000:]}")

    def finish(self):
        """Stops the daemons, the bus last, and then what they started and
        left behind (Mozc's server leaves its parent), known by the home it
        runs in."""
        for process in reversed(self.processes):
            stop(process.pid, lambda timeout, p=process: p.wait(timeout))
        home = ("HOME=" + self.program.home).encode()
        # The program runs in that home too; the Program ends it.
        program = self.program.process.pid if self.program.process else None
        for pid in map(int, filter(str.isdigit, os.listdir("/proc"))):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if pid == program or home not in f.read().split(b"\0"):
                        continue
            except OSError:
                continue
            stop(pid, lambda timeout, pid=pid: wait_until(
                f"process {pid} to end", lambda: ended(pid),
                timeout if timeout is not None else TIMEOUT))


class IBus(InputMethod):
    NAME = "ibus"
    GTK_MODULE = "ibus"
    TOOLS = ("ibus-daemon", "ibus")
    FILES = ("/usr/lib/ibus-mozc/ibus-engine-mozc",)

    def start_daemon(self):
        self.spawn(["ibus-daemon", "--panel=disable", "--replace"], daemon=True)

        def engine_chosen():
            self.run("ibus", "engine", "mozc-jp")
            return self.run("ibus", "engine").stdout.strip() == "mozc-jp"
        wait_until("ibus to run Mozc", engine_chosen)

    def wait_focused(self):
        # ibus makes a widget's context over its bus; the keys typed before
        # it is there go past the input method.
        probe = ("import gi; gi.require_version('IBus', '1.0'); from gi.repository import IBus;"
                 "print(IBus.Bus().current_input_context() or '')")
        wait_until("ibus to serve the focused widget",
                   lambda: self.run("/usr/bin/python3", "-c", probe).stdout.strip())
        return True


class Fcitx5(InputMethod):
    """fcitx5 with its own candidate window, a Japanese keyboard first and
    Mozc second, as its configuration tool sets them up; the mode key
    switches between the two."""

    NAME = "fcitx5"
    GTK_MODULE = "fcitx5"
    TOOLS = ("fcitx5", "fcitx5-remote")
    FILES = (f"/usr/lib/{ARCH}/fcitx5/fcitx5-mozc.so",)
    ADDONS = "dbus,dbusfrontend,xcb,keyboard,mozc,classicui"

    def configure(self, home):
        directory = os.path.join(home, ".config", "fcitx5")
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, "profile"), "w") as f:
            f.write("[Groups/0]\nName=Default\nDefault Layout=jp\nDefaultIM=mozc\n\n"
                    "[Groups/0/Items/0]\nName=keyboard-jp\nLayout=\n\n"
                    "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n"
                    "[GroupOrder]\n0=Default\n")

    def start_daemon(self):
        self.spawn(["fcitx5", "--disable=all", f"--enable={self.ADDONS}"], daemon=True)
        # fcitx5-remote answers once the daemon is on the bus.
        wait_until("fcitx5 on the session bus",
                   lambda: self.run("fcitx5-remote").returncode == 0)

    def state(self):
        """0 without a focused context, 1 with the keyboard, 2 with Mozc."""
        answer = self.run("fcitx5-remote")
        return int(answer.stdout) if answer.returncode == 0 and answer.stdout.strip() else None

    def wait_focused(self):
        return wait_until("fcitx5 to serve the focused widget", lambda: self.state() in (1, 2) and self.state())

    def wait_switched(self, before):
        wait_until(f"fcitx5 to switch from mode {before}", lambda: self.state() == 3 - before)


class Uim(InputMethod):
    """uim with Mozc: the toolkit's module runs uim in the program itself,
    and only Mozc's server and uim's helper server, which it starts, run
    beside it, with their sockets in the case's own runtime directory."""

    NAME = "uim"
    GTK_MODULE = "uim"
    TOOLS = ("uim-sh",)
    FILES = ("/usr/share/uim/mozc.scm",)

    def start_daemon(self):
        # The sockets go in the program's own runtime folder, which its
        # XDG_RUNTIME_DIR names.
        if os.geteuid() == 0:
            os.chown(self.program.runtime, NOBODY, NOBODY)
        # uim picks Mozc as the input method of a Japanese locale, as its
        # users have it.
        self.program.env["LANG"] = "ja_JP.UTF-8"


INPUT_METHODS = {method.NAME: method for method in (IBus, Fcitx5, Uim)}
