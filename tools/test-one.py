#!/usr/bin/env python3
"""Builds what one test needs and runs it as CTest would, with arguments.

    tools/test-one.py [BUILD] TEST [ARGUMENT...]

BUILD is a build folder (default build/); TEST is a name that `ctest -N`
lists there. Only the test's own program and what it depends on are built
(for a test of build/ that runs the Windows saver, build-windows/ must be
built already). Then the test runs with CTest's command, environment and
working folder, and ARGUMENTs appended: for a Qt Test program, a test
function, FUNCTION:ROW for one row of its table, -v2 for more output.
Ends with the test's exit code.

    tools/test-one.py tst_monitors
    tools/test-one.py tst_monitors 'followsTheMonitors:added on the right'
    tools/test-one.py build-qt5 tst_dialogs -v2
"""
import json
import os
import subprocess
import sys


def main(argv):
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.join(top, "build")
    if argv and os.path.isdir(argv[0]) and os.path.exists(os.path.join(argv[0], "CTestTestfile.cmake")):
        build = os.path.abspath(argv.pop(0))
    if not argv:
        sys.exit(__doc__.strip())
    name, arguments = argv[0], argv[1:]

    listing = json.loads(subprocess.run(
        ["ctest", "--show-only=json-v1"], cwd=build, check=True,
        stdout=subprocess.PIPE).stdout)
    tests = {test["name"]: test for test in listing["tests"]}
    if name not in tests:
        sys.exit(f"{name}: no such test in {build}; `ctest -N` there lists them")
    test = tests[name]
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}

    # The programs in the command that this build makes are ninja targets.
    targets = [os.path.relpath(word, build) for word in test["command"]
               if word.startswith(build + os.sep)]
    if targets:
        subprocess.run(["cmake", "--build", build, "--target"] + targets, check=True)

    environment = dict(os.environ)
    for entry in properties.get("ENVIRONMENT", []):
        variable, _, value = entry.partition("=")
        environment[variable] = value
    # On a virtual X server of its own, as tools/test.sh runs CTest.
    command = [os.path.join(top, "tools", "with-xvfb.sh")] + test["command"] + arguments
    print("running:", " ".join(command), flush=True)
    return subprocess.run(command, cwd=properties.get("WORKING_DIRECTORY", build),
                          env=environment).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
