#!/usr/bin/env python3
"""Runs a command under an X server of its own.

Usage: private_xvfb.py [--session-bus] COMMAND [ARG...]

The server picks its display number itself (-displayfd) and holds it from the
moment it binds the socket, so two tests started at once never race for the
same number as servers chosen by a lock-file scan do. -noreset keeps the
server up while clients come and go, and a private cookie keeps other users'
clients out. The command runs in a run folder of its own (run_folder.py
beside this script), with --session-bus on a session bus of its own too, and
learns the server it was given from HARUVEST_PRIVATE_DISPLAY. The command's
exit status is this script's.
"""
import os
import secrets
import subprocess
import sys

# The modules are read from the source tree, which a test leaves as it was.
sys.dont_write_bytecode = True

from run_folder import RunFolder, command_line, run, start_session_bus, stop  # noqa: E402

SCREEN = ["-screen", "0", "1280x1024x24", "-dpi", "96"]
START_TIMEOUT = 60


def add_cookie(authority, display, cookie):
    open(authority, "a").close()  # xauth complains about a file it creates
    subprocess.run(["xauth", "-q", "-f", authority, "add", display, ".", cookie], check=True)


def start_server(directory, cookie):
    """Starts Xvfb and returns (process, display) once it accepts clients."""
    server_authority = os.path.join(directory, "server")
    # The server takes every cookie in its file whatever display it names, so
    # the cookie can be written before the number is known.
    add_cookie(server_authority, ":0", cookie)
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
         "-auth", server_authority, *SCREEN],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(directory, "xvfb.log"), "w"))
    os.close(write_end)
    # The number arrives, followed by a line feed, once the server listens.
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        with open(os.path.join(directory, "xvfb.log")) as log:
            sys.stderr.write("Xvfb did not start:\n" + log.read())
        sys.exit(1)
    return server, ":" + number.strip().decode()


def main():
    command, session_bus = command_line(__doc__)
    folder = RunFolder("x")
    server = bus = None
    try:
        cookie = secrets.token_hex(16)
        server, display = start_server(folder.path, cookie)
        client_authority = os.path.join(folder.path, "client")
        add_cookie(client_authority, display, cookie)
        environment = folder.environment()
        environment.update(DISPLAY=display, XAUTHORITY=client_authority,
                           HARUVEST_PRIVATE_DISPLAY=display)
        if session_bus:
            bus = start_session_bus(environment, folder.runtime)
        return run(command, environment)
    finally:
        # The command's daemons go first, while the server they may talk
        # to is still there.
        if bus is not None:
            stop(bus)
        folder.stop_processes()
        if server is not None:
            stop(server, START_TIMEOUT)
        folder.remove()


if __name__ == "__main__":
    sys.exit(main())
