#!/usr/bin/env python3
"""tools/test-alone.py on small build folders of its own: which tests it
runs, in what order, how it judges them, and that nothing it started
outlives it, whether a test ends, overruns its limit or the runner is
stopped."""
import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUNNER = os.path.join(TOP, "tools", "test-alone.py")


def build_folder(parent, tests):
    """A folder CTest takes for a build folder, listing the tests given as
    CTestTestfile.cmake lines."""
    folder = tempfile.mkdtemp(dir=parent)
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as file:
        file.write(textwrap.dedent(tests))
    return folder


def script(folder, name, text):
    """A shell script for the tests to run, written into the folder."""
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write(textwrap.dedent(text))
    return path


def wait_until(condition, seconds):
    """Whether condition() comes true within the seconds."""
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        time.sleep(0.1)
    return condition()


def written(path):
    return os.path.exists(path) and os.path.getsize(path) > 0


def alive(pid_file):
    """Whether the process whose id a test wrote down still runs (a zombie
    that no one has reaped yet has ended)."""
    with open(pid_file) as file:
        pid = int(file.read())
    try:
        with open(f"/proc/{pid}/stat") as file:
            state = file.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return False
    return state not in ("Z", "X")


class TestAlone(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()

    def run_runner(self, folder, *slots):
        arguments = [a for cores in slots for a in ("--cores", cores)]
        done = subprocess.run([sys.executable, RUNNER] + arguments + [folder],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return done.returncode, done.stdout.decode()

    def test_outcomes(self):
        # name, the tests, exit code, lines the output holds, in this order
        rows = [
            ("one passes, one fails", """
                add_test(fine /bin/sh -c "echo fine here")
                set_tests_properties(fine PROPERTIES LABELS alone)
                add_test(bad /bin/sh -c "exit 3")
                set_tests_properties(bad PROPERTIES LABELS alone)
                add_test(other /bin/sh -c "exit 1")
             """, 1, ["/bad: FAILED (exit code 3)"], ["/fine: passed", "fine here"], ["other"]),
            ("the most costly first, the fixture around them", """
                add_test(cheap /bin/true)
                set_tests_properties(cheap PROPERTIES LABELS alone COST 1 FIXTURES_REQUIRED f)
                add_test(costly /bin/true)
                set_tests_properties(costly PROPERTIES LABELS alone COST 9 FIXTURES_REQUIRED f)
                add_test(made /bin/true)
                set_tests_properties(made PROPERTIES FIXTURES_SETUP f LABELS alone)
                add_test(gone /bin/true)
                set_tests_properties(gone PROPERTIES FIXTURES_CLEANUP f)
             """, 0, ["/made: passed", "/costly: passed", "/cheap: passed", "/gone: passed"], [], []),
            ("a fixture that could not be set up", """
                add_test(needs /bin/true)
                set_tests_properties(needs PROPERTIES LABELS alone FIXTURES_REQUIRED f)
                add_test(made /bin/false)
                set_tests_properties(made PROPERTIES FIXTURES_SETUP f)
             """, 1, ["/made: FAILED", "/needs: FAILED: not run"], [], []),
            ("no test labelled alone", """
                add_test(other /bin/true)
             """, 1, ["FAILED: no test there is labelled alone"], [], []),
            ("a test judged otherwise than by its exit code", """
                add_test(inverted /bin/false)
                set_tests_properties(inverted PROPERTIES LABELS alone WILL_FAIL TRUE)
             """, 1, ["/inverted: FAILED", "WILL_FAIL is not applied here"], [], []),
        ]
        for name, tests, code, ordered, present, absent in rows:
            with self.subTest(name):
                status, output = self.run_runner(build_folder(self.work, tests), "0")
                self.assertEqual(status, code, output)
                at = 0
                for line in ordered:
                    found = output.find(line, at)
                    self.assertGreaterEqual(found, 0, f"{line!r} (in this order) in:\n{output}")
                    at = found + len(line)
                for line in present:
                    self.assertIn(line, output)
                for word in absent:
                    self.assertNotIn(f"/{word}:", output)

    def test_slots_run_side_by_side(self):
        # Two tests on two sets of cores: each is still running when the
        # other starts, and each ran on its own set.
        # Each writes down when it started and when it ended, 3 s apart.
        stamper = script(self.work, "stamper.sh", """\
            date +%s.%N >> "$1"
            sleep 3
            date +%s.%N >> "$1"
        """)
        times = {name: os.path.join(self.work, name + ".times") for name in ("a", "b")}
        lines = "".join(f"""
            add_test({name} /bin/sh {stamper} {path})
            set_tests_properties({name} PROPERTIES LABELS alone)""" for name, path in times.items())
        status, output = self.run_runner(build_folder(self.work, lines), "0", "1")
        self.assertEqual(status, 0, output)
        spans = []
        for path in times.values():
            with open(path) as file:
                spans.append([float(line) for line in file.read().split()])
        self.assertLess(max(start for start, _ in spans), min(end for _, end in spans), output)
        self.assertIn("on cores 0", output)
        self.assertIn("on cores 1", output)

    def test_nothing_outlives_it(self):
        # A test that overruns its limit, and a runner stopped while its test
        # runs: the process the test started in the background is gone.
        # A process in the background that would run for 5 minutes, its id
        # written down: the runner must end it, not wait for it.
        sleeper = script(self.work, "sleeper.sh", """\
            sleep 300 &
            echo $! > "$1"
            wait
        """)
        overrun = os.path.join(self.work, "overrun.pid")
        folder = build_folder(self.work, f"""
            add_test(overruns /bin/sh {sleeper} {overrun})
            set_tests_properties(overruns PROPERTIES LABELS alone TIMEOUT 2)
        """)
        status, output = self.run_runner(folder, "0")
        self.assertEqual(status, 1, output)
        self.assertIn("did not end within 2 s", output)
        self.assertFalse(alive(overrun), output)

        stopped = os.path.join(self.work, "stopped.pid")
        folder = build_folder(self.work, f"""
            add_test(runs /bin/sh {sleeper} {stopped})
            set_tests_properties(runs PROPERTIES LABELS alone)
        """)
        runner = subprocess.Popen([sys.executable, RUNNER, "--cores", "0", folder],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertTrue(wait_until(lambda: written(stopped), 30), "the test did not start")
        runner.send_signal(signal.SIGTERM)
        runner.communicate(timeout=30)
        self.assertEqual(runner.returncode, 143)
        self.assertTrue(wait_until(lambda: not alive(stopped), 10), "the test's process outlived the runner")


if __name__ == "__main__":
    unittest.main()
