#!/usr/bin/env python3
"""Runs the tests that must have processors to themselves, on cores of their own.

    tools/test-alone.py [--cores LIST]... BUILD...

The tests labelled "alone" in each BUILD folder (a saver's CPU time in one
state against another, a window that must come within a limit) hold only
while nothing else takes their processors. Each runs in a CTest run of its
own, pinned to one set of cores that no other test of this command uses;
each --cores LIST (taskset's form: "4,5" or "4-7") is one such set, and as
many tests run at once as there are sets, the most costly (CTest's COST)
first. Without --cores, one at a time on every core this process may use.
What must keep off those cores (the other tests, the builds) is the
caller's to pin elsewhere: tools/test.sh does.

Each test's output goes to BUILD/ctest.log and, once it ends, here, whole.
Ends with 0 when every test passed, 1 otherwise.
"""
import json
import os
import queue
import subprocess
import sys
import threading
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def alone_tests(build):
    """(cost, build, name) of each test labelled alone in the build folder."""
    listing = json.loads(subprocess.run(
        ["ctest", "--show-only=json-v1", "--label-regex", "^alone$"], cwd=build, check=True,
        stdout=subprocess.PIPE).stdout)
    found = []
    for test in listing["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        # A fixture's set-up or clean-up comes with the test that needs it.
        if "alone" in properties.get("LABELS", []):
            found.append((float(properties.get("COST", 0)), build, test["name"]))
    return found


def run(build, name, cores, output):
    """Runs one test on the cores; appends what it printed to output."""
    start = time.monotonic()
    command = [os.path.join(TOP, "tools", "with-xvfb.sh"), "ctest", "--output-on-failure",
               "--timeout", "600", "--tests-regex", f"^{name}$"]
    if cores:
        command = ["taskset", "--cpu-list", cores] + command
    result = subprocess.run(command, cwd=build, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    text = result.stdout.decode(errors="replace")
    with open(os.path.join(build, "ctest.log"), "a") as log:
        log.write(text)
    verdict = "passed" if result.returncode == 0 else "FAILED"
    where = f"cores {cores}" if cores else "every core"
    output.put((result.returncode == 0,
                f"{text}--- {os.path.basename(build)}/{name}: {verdict} in "
                f"{time.monotonic() - start:.0f} s on {where}\n"))


def main(argv):
    slots = []
    while len(argv) >= 2 and argv[0] == "--cores":
        slots.append(argv[1])
        argv = argv[2:]
    if not argv or argv[0].startswith("-"):
        sys.exit(__doc__.strip())
    slots = slots or [None]

    tests = sorted((t for build in argv for t in alone_tests(os.path.abspath(build))),
                   key=lambda t: -t[0])
    work = queue.Queue()
    for test in tests:
        work.put(test)
    output = queue.Queue()

    def worker(cores):
        while True:
            try:
                _, build, name = work.get_nowait()
            except queue.Empty:
                return
            run(build, name, cores, output)

    threads = [threading.Thread(target=worker, args=(cores,)) for cores in slots]
    for thread in threads:
        thread.start()
    passed = True
    for _ in tests:
        ok, text = output.get()
        passed = passed and ok
        sys.stdout.write(text)
        sys.stdout.flush()
    for thread in threads:
        thread.join()
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
