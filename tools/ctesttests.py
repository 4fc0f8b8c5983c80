"""A build folder's tests as CTest lists them, run as CTest runs them.

Shared by tools/test-one.py and tools/test-alone.py: each test runs with
CTest's command, environment and working folder, on a virtual X server of
its own as tools/test.sh runs CTest, without CTest itself, so that several
can run at once in one build folder without sharing CTest's files there.
"""
import json
import os
import signal
import subprocess

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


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
    printed where capture is set (else it goes to this process's output)."""
    environment = dict(os.environ)
    for entry in test.properties.get("ENVIRONMENT", []):
        variable, _, value = entry.partition("=")
        environment[variable] = value
    command = [os.path.join(TOP, "tools", "with-xvfb.sh")] + test.command + list(arguments)
    if cores:
        command = ["taskset", "--cpu-list", cores] + command
    limit = (timeout if timeout is not None else float(test.properties.get("TIMEOUT", 0))) or None
    output = subprocess.PIPE if capture else None
    process = subprocess.Popen(command, cwd=test.properties.get("WORKING_DIRECTORY", test.build),
                               env=environment, stdout=output, stderr=subprocess.STDOUT if capture else None,
                               start_new_session=True)
    try:
        printed, _ = process.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        # A test cut off ends with everything it started: asked first, so
        # that its wrappers remove their servers and folders.
        os.killpg(process.pid, signal.SIGTERM)
        try:
            printed, _ = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            printed, _ = process.communicate()
        printed = (printed or b"") + f"\n*** the test did not end within {limit:.0f} s\n".encode()
    return process.returncode, (printed or b"").decode(errors="replace")
