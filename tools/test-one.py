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
import os
import sys

import ctesttests


def main(argv):
    build = os.path.join(ctesttests.TOP, "build")
    if argv and os.path.isdir(argv[0]) and os.path.exists(os.path.join(argv[0], "CTestTestfile.cmake")):
        build = os.path.abspath(argv.pop(0))
    if not argv:
        sys.exit(__doc__.strip())
    name, arguments = argv[0], argv[1:]

    tests = {test.name: test for test in ctesttests.tests(build)}
    if name not in tests:
        sys.exit(f"{name}: no such test in {build}; `ctest -N` there lists them")
    test = tests[name]
    ctesttests.build_programs(test)
    print("running:", " ".join(test.command + arguments), flush=True)
    # A developer's run has no limit but the developer's.
    return ctesttests.run(test, arguments, timeout=0)[0]


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
