"""A build folder's tests as CTest lists them, run as CTest runs them.

Shared by tools/test-one.py and tools/test-alone.py: each test runs with
CTest's command, environment and working folder, on a virtual X server of
its own as tools/test.sh runs CTest, without CTest running it, so that
several can run at once in one build folder beside a CTest run there
without sharing the files CTest writes about its run.
"""
import json
import os
import signal
import subprocess
import threading

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The properties that make CTest judge a run otherwise than by its exit
# code, or not run it: the runner here does not apply them.
UNSUPPORTED = ("WILL_FAIL", "SKIP_RETURN_CODE", "PASS_REGULAR_EXPRESSION",
               "FAIL_REGULAR_EXPRESSION", "SKIP_REGULAR_EXPRESSION", "DISABLED")

# The tests running now, each in a process group of its own: ended by
# end_all() should the runner be stopped, after which none starts.
_running = set()
_running_lock = threading.Lock()
_stopped = False


class Test:
    def __init__(self, build, entry):
        self.build = build
        self.name = entry["name"]
        self.command = entry["command"]
        self.properties = {p["name"]: p["value"] for p in entry.get("properties", [])}

    def labels(self):
        return self.properties.get("LABELS", [])

    def cost(self):
        return float(self.properties.get("COST", 0))

    def fixtures(self, kind):
        """The fixtures the test needs (REQUIRED), sets up or cleans up."""
        return self.properties.get("FIXTURES_" + kind, [])


def tests(build):
    """Every test of the build folder, in CTest's order."""
    listing = json.loads(subprocess.run(
        ["ctest", "--show-only=json-v1"], cwd=build, check=True, stdout=subprocess.PIPE).stdout)
    return [Test(build, entry) for entry in listing["tests"]]


def build_programs(test):
    """Builds the programs in the test's command that its build folder makes."""
    targets = [os.path.relpath(word, test.build) for word in test.command
               if word.startswith(test.build + os.sep)]
    if targets:
        subprocess.run(["cmake", "--build", test.build, "--target"] + targets, check=True)


def run(test, arguments=(), cores=None, capture=False, timeout=None):
    """Runs the test, with arguments added, on the given cores (taskset's
    list; all when None), ended with all it started after timeout seconds
    (the test's TIMEOUT when None; no limit when that or timeout is 0).
    Returns its exit code, negative when the limit ended it, and what it
    printed where capture is set (else it goes to this process's output).
    Interrupted (Ctrl-C, or an exception), it ends the test first."""
    unsupported = [name for name in UNSUPPORTED if name in test.properties]
    if unsupported:
        raise ValueError(f"{test.name}: {', '.join(unsupported)} is not applied here; run it with ctest")
    environment = dict(os.environ)
    for entry in test.properties.get("ENVIRONMENT", []):
        variable, _, value = entry.partition("=")
        environment[variable] = value
    command = [os.path.join(TOP, "tools", "with-xvfb.sh")] + test.command + list(arguments)
    if cores:
        command = ["taskset", "--cpu-list", cores] + command
    limit = (timeout if timeout is not None else float(test.properties.get("TIMEOUT", 0))) or None
    output = subprocess.PIPE if capture else None
    # A group of its own, so that the test ends with all it started; the
    # terminal's Ctrl-C then reaches this process alone, which ends it.
    with _running_lock:
        if _stopped:
            raise RuntimeError(f"{test.name}: not started, the run is being stopped")
        process = subprocess.Popen(command, cwd=test.properties.get("WORKING_DIRECTORY", test.build),
                                   env=environment, stdout=output,
                                   stderr=subprocess.STDOUT if capture else None, start_new_session=True)
        _running.add(process)
    try:
        printed, _ = process.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        printed = _end(process)
        printed += f"\n*** the test did not end within {limit:.0f} s\n".encode()
    except BaseException:
        _end(process)
        raise
    finally:
        with _running_lock:
            _running.discard(process)
    return process.returncode, (printed or b"").decode(errors="replace")


def _end(process):
    """Ends a test's process group: asked first, so that its wrappers remove
    their servers and folders, then killed. Returns what it printed."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        printed, _ = process.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        printed, _ = process.communicate()
    return printed or b""


def end_all():
    """Ends every test still running (another thread's, say); none starts
    after it."""
    global _stopped
    with _running_lock:
        _stopped = True
        running = list(_running)
    for process in running:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
