#!/usr/bin/env python3
"""Runs the tests that must have processors to themselves, on cores of their own.

    tools/test-alone.py [--cores LIST]... BUILD...

The tests labelled "alone" in each BUILD folder (a saver's CPU time in one
state against another, a window that must come within a limit) hold only
while nothing else takes their processors. Each --cores LIST (taskset's
form: "4,5" or "4-7") is a set of cores that one such test at a time has to
itself; as many run at once as there are sets, the most costly (CTest's
COST) first. Without --cores, one at a time on every core this process may
use. What must keep off those cores (the other tests, the builds) is the
caller's to pin elsewhere: tools/test.sh does.

The tests run as CTest runs them (tools/ctesttests.py), the set-up of the
fixtures they need first and their clean-up last, each test with the limit
CTest would give it (its TIMEOUT, else 600 s); a test whose fixture could
not be set up does not run and fails. Each test's whole output, with the
figures it measured, is printed once it ends and appended to
BUILD/ctest-alone.log. Ends with 0 when every test passed, 1 otherwise (a
BUILD without such tests too); stopped, it ends the tests it runs.
"""
import os
import queue
import signal
import sys
import threading
import time
import traceback

import ctesttests


def run(test, cores):
    """Runs one test on the cores: (passed, what to print)."""
    start = time.monotonic()
    try:
        code, printed = ctesttests.run(test, cores=cores, capture=True,
                                       timeout=float(test.properties.get("TIMEOUT", 600)))
    except Exception:
        code, printed = None, traceback.format_exc()
    verdict = "passed" if code == 0 else f"FAILED (exit code {code})"
    where = f"on cores {cores}" if cores else "on every core"
    text = (f"--- {os.path.basename(test.build)}/{test.name}: {verdict} in "
            f"{time.monotonic() - start:.0f} s {where}\n{printed}")
    log(test.build, text)
    return code == 0, text


def log(build, text):
    with open(os.path.join(build, "ctest-alone.log"), "a", encoding="utf-8", errors="replace") as file:
        file.write(text)


def fixture_tests(tests, alone, kind):
    """The tests of the build that set up (kind SETUP) or clean up
    (CLEANUP) a fixture that one of the alone tests needs."""
    needed = {fixture for test in alone for fixture in test.fixtures("REQUIRED")}
    return [test for test in tests if needed & set(test.fixtures(kind))]


def main(argv):
    slots = []
    while len(argv) >= 2 and argv[0] == "--cores":
        slots.append(argv[1])
        argv = argv[2:]
    if not argv or argv[0].startswith("-"):
        sys.exit(__doc__.strip())
    slots = slots or [None]

    passed = True
    alone, cleanups = [], []
    for build in argv:
        tests = ctesttests.tests(os.path.abspath(build))
        # A fixture's set-up or clean-up runs with the tests that need it.
        chosen = [test for test in tests if "alone" in test.labels()
                  and not test.fixtures("SETUP") and not test.fixtures("CLEANUP")]
        if not chosen:
            print(f"--- {build}: FAILED: no test there is labelled alone")
            passed = False
        failed_fixtures = set()
        for setup in fixture_tests(tests, chosen, "SETUP"):
            ok, text = run(setup, None)
            sys.stdout.write(text)
            if not ok:
                passed = False
                failed_fixtures |= set(setup.fixtures("SETUP"))
        for test in chosen:
            missing = failed_fixtures & set(test.fixtures("REQUIRED"))
            if missing:
                text = (f"--- {os.path.basename(test.build)}/{test.name}: FAILED: not run, "
                        f"its fixture {', '.join(sorted(missing))} was not set up\n")
                log(test.build, text)
                sys.stdout.write(text)
                passed = False
            else:
                alone.append(test)
        cleanups += fixture_tests(tests, chosen, "CLEANUP")
    sys.stdout.flush()

    work = queue.Queue()
    for test in sorted(alone, key=lambda test: -test.cost()):
        work.put(test)
    results = queue.Queue()
    stop = threading.Event()

    def worker(cores):
        while not stop.is_set():
            try:
                test = work.get_nowait()
            except queue.Empty:
                return
            results.put(run(test, cores))

    # Daemon threads: a runner told to stop ends its tests (below) and goes
    # without waiting for the next ones to start.
    threads = [threading.Thread(target=worker, args=(cores,), daemon=True) for cores in slots]
    try:
        for thread in threads:
            thread.start()
        for _ in alone:
            ok, text = results.get()
            passed = passed and ok
            sys.stdout.write(text)
            sys.stdout.flush()
    except BaseException:
        stop.set()
        ctesttests.end_all()
        raise
    for cleanup in cleanups:
        ok, text = run(cleanup, None)
        passed = passed and ok
        sys.stdout.write(text)
    return 0 if passed else 1


if __name__ == "__main__":
    # Ended by its caller, it ends its tests as on Ctrl-C.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main(sys.argv[1:]))
