"""What the tests that drive real processes share: a failure with its reason,
and waiting for a condition instead of sleeping."""
import time

TIMEOUT = 20.0


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_until(what, probe, timeout=TIMEOUT):
    """Polls probe until it returns something true; fails after timeout."""
    end = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)
