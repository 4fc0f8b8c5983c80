#!/usr/bin/env python3
"""How tests get processors of their own: tests/coreresources.cmake writes the
resource file, CTest deals its processors out to the tests that
ask for them (RESOURCE_GROUPS), tests/common/with-given-cores.sh pins each
to the ones it got, has tests of two CTest runs given the same ones take
turns, and adds a developer's BLOBMERE_TEST_ARGS; tried on small CTest
projects."""
import json
import os
import subprocess
import tempfile
import textwrap
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CORE_RESOURCES = os.path.join(TOP, "tests", "coreresources.cmake")
WRAPPER = os.path.join(TOP, "tests", "common", "with-given-cores.sh")


def allowed():
    """The processors this process may run on."""
    return sorted(os.sched_getaffinity(0))


def listed(text):
    """The processors of a taskset list ("0-2,5")."""
    found = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        found.update(range(int(first), int(last or first) + 1))
    return found


# Each test writes down the processors it runs on, then waits (10 s at
# most) for the other test of its pair to have started, and says whether
# it did.
TEST_SCRIPT = """
grep Cpus_allowed_list: /proc/self/status | cut -f2 >"$1.cores"
cat /proc/self/autogroup >"$1.group" 2>/dev/null
touch "$1.started"
i=0
while [ ! -e "$2.started" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -e "$2.started" ] && echo met >"$1.met"
exit 0
"""


class CorePinning(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="blobmere-corepinning.")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])
        script = os.path.join(self.folder, "test.sh")
        with open(script, "w") as file:
            file.write(TEST_SCRIPT)
        # A build folder as CMake writes one: two tests that ask for two
        # processors each, one that asks for none, and the default
        # resource file that tests/CMakeLists.txt includes.
        default = os.path.join(self.folder, "coreresources-default.cmake")
        with open(default, "w") as file:
            file.write(f'set(BLOBMERE_RESOURCE_FILE "{self.folder}/cores.json")\ninclude("{CORE_RESOURCES}")\n')
        with open(os.path.join(self.folder, "CTestTestfile.cmake"), "w") as file:
            file.write(textwrap.dedent(f"""\
                include("{default}")
                add_test(first sh {WRAPPER} sh {script} {self.folder}/first {self.folder}/second)
                add_test(second sh {WRAPPER} sh {script} {self.folder}/second {self.folder}/first)
                add_test(plain sh {WRAPPER} sh {script} {self.folder}/plain {self.folder}/plain)
                set_tests_properties(first second PROPERTIES RESOURCE_GROUPS "2,cores:1")
                """))

    def environment(self):
        """This process's, with the processors' locks in the test's folder:
        the machine's are the real tests', which may be holding them."""
        return dict(os.environ, TMPDIR=self.folder)

    def ctest(self, cores, *options):
        """Runs the project's tests with CTest on the given processors."""
        run = subprocess.run(["taskset", "--cpu-list", ",".join(map(str, cores)), "ctest", "-j3"]
                             + list(options), cwd=self.folder, env=self.environment(), stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        self.assertEqual(run.returncode, 0, run.stdout)

    def cores_of(self, name):
        with open(os.path.join(self.folder, name + ".cores")) as file:
            return listed(file.read().strip())

    def group_of(self, name):
        """The scheduling group the test ran in and its niceness, or None
        where the kernel shows none (autogroups switched off, or a sandbox
        without them): the file is then empty or missing."""
        with open(os.path.join(self.folder, name + ".group")) as file:
            words = file.read().split()
        if len(words) != 3:
            return None
        return words[0], int(words[2])

    def met(self, name):
        return os.path.exists(os.path.join(self.folder, name + ".met"))

    def check_pairs(self, listed_cores, ctest_cores):
        first, second = self.cores_of("first"), self.cores_of("second")
        self.assertEqual(len(first), 2)
        self.assertEqual(len(second), 2)
        self.assertLessEqual(first | second, set(listed_cores))
        if len(listed_cores) >= 4:
            # Side by side, never on one processor.
            self.assertTrue(self.met("first") and self.met("second"))
            self.assertFalse(first & second)
        else:
            # One after the other: the first waited for the second in vain.
            self.assertFalse(self.met("first") and self.met("second"))
        # A test that asked for none runs where CTest runs, as CTest does.
        self.assertEqual(self.cores_of("plain"), set(ctest_cores))
        # One that got processors comes first on them: a scheduling group
        # of its own, ranked up where this may (as root). Where the kernel
        # has no such groups there is nothing to rank, and the test ran all
        # the same.
        plain = self.group_of("plain")
        if plain is None:
            return
        for name in ("first", "second"):
            group, nice = self.group_of(name)
            self.assertNotEqual(group, plain[0])
            self.assertEqual(nice, -10 if os.geteuid() == 0 else 0)

    def test_given_specification(self):
        """The test command's: processors set aside, CTest elsewhere."""
        cpus = allowed()
        if len(cpus) < 3:
            self.skipTest("needs three processors")
        listed_cores, ctest_cores = cpus[1:5], cpus[:1]
        resource_file = os.path.join(self.folder, "run.json")
        subprocess.run(["cmake", f"-DCORES={','.join(map(str, listed_cores))}", f"-DRESOURCE_FILE={resource_file}",
                        "-P", CORE_RESOURCES], check=True)
        with open(resource_file) as file:
            ids = [entry["id"] for entry in json.load(file)["local"][0]["cores"]]
        self.assertEqual(ids, [str(core) for core in listed_cores])
        self.ctest(ctest_cores, "--resource-spec-file", resource_file)
        self.check_pairs(listed_cores, ctest_cores)

    def test_default_specification(self):
        """A run given none: every processor CTest may use."""
        cpus = allowed()
        cores = cpus[:4] if len(cpus) >= 4 else cpus
        self.ctest(cores)
        self.check_pairs(cores, cores)

    def test_runs_sharing_processors_take_turns(self):
        """Two builds' CTest runs given the same pair, as on a machine with
        too few processors for a pair of each build's: their tests on it
        take turns, the wait counting against neither's limit, which still
        holds once a test has its processors."""
        cpus = allowed()
        if len(cpus) < 2:
            self.skipTest("needs two processors")
        resource_file = os.path.join(self.folder, "pair.json")
        subprocess.run(["cmake", f"-DCORES={cpus[0]},{cpus[1]}", f"-DRESOURCE_FILE={resource_file}",
                        "-P", CORE_RESOURCES], check=True)
        script = os.path.join(self.folder, "turn.sh")
        with open(script, "w") as file:
            file.write('date +%s.%N >"$1.start"; sleep "$2"; date +%s.%N >"$1.end"\n')
        runs = {}
        # Each sleeps 3 s with 5 s allowed from when it has its processors:
        # the second waits 3 s, 6 s in all. The third sleeps past its limit.
        for name, seconds, limit in (("first", 3, 5), ("second", 3, 5), ("late", 4, 1)):
            folder = os.path.join(self.folder, name)
            os.mkdir(folder)
            with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as file:
                file.write(textwrap.dedent(f"""\
                    add_test({name} sh {WRAPPER} sh {script} {folder}/{name} {seconds})
                    set_tests_properties({name} PROPERTIES RESOURCE_GROUPS "2,cores:1" TIMEOUT 60
                        TIMEOUT_AFTER_MATCH "{limit};^with-given-cores: on processors")
                    """))
            if name == "late":
                continue
            runs[name] = subprocess.Popen(["ctest", "--resource-spec-file", resource_file], cwd=folder,
                                          env=self.environment(),
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        for name, run in runs.items():
            output = run.communicate()[0]
            self.assertEqual(run.returncode, 0, output)

        def times(name):
            with open(os.path.join(self.folder, name, name + ".start")) as start, \
                    open(os.path.join(self.folder, name, name + ".end")) as end:
                return float(start.read()), float(end.read())
        (start1, end1), (start2, end2) = times("first"), times("second")
        self.assertTrue(end1 <= start2 or end2 <= start1, f"{start1}-{end1} and {start2}-{end2} overlap")

        late = subprocess.run(["ctest", "--resource-spec-file", resource_file], cwd=os.path.join(self.folder, "late"),
                              env=self.environment(), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        self.assertNotEqual(late.returncode, 0, late.stdout)
        self.assertIn("Timeout", late.stdout)

    def test_ranges(self):
        resource_file = os.path.join(self.folder, "ranges.json")
        subprocess.run(["cmake", "-DCORES=0-2,5,7-8", f"-DRESOURCE_FILE={resource_file}", "-P", CORE_RESOURCES], check=True)
        with open(resource_file) as file:
            cores = json.load(file)["local"][0]["cores"]
        self.assertEqual([entry["id"] for entry in cores], ["0", "1", "2", "5", "7", "8"])
        self.assertEqual({entry["slots"] for entry in cores}, {1})

    def test_bad_lists(self):
        for bad in ("", "a", "1-", "0;1", "0,,1"):
            with self.subTest(cores=bad):
                if os.path.exists(f"{self.folder}/bad.json"):
                    os.remove(f"{self.folder}/bad.json")
                run = subprocess.run(["cmake", f"-DCORES={bad}", f"-DRESOURCE_FILE={self.folder}/bad.json",
                                      "-P", CORE_RESOURCES], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                self.assertNotEqual(run.returncode, 0)
                self.assertFalse(os.path.exists(f"{self.folder}/bad.json"))

    def wrapper(self, environment, *command):
        env = {key: value for key, value in self.environment().items()
               if not key.startswith(("CTEST_RESOURCE_GROUP", "BLOBMERE_TEST_ARGS"))}
        env.update(environment)
        return subprocess.run(["sh", WRAPPER] + list(command), env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)

    def test_wrapper_refuses_what_names_no_processor(self):
        cases = {
            "another resource": {"CTEST_RESOURCE_GROUP_COUNT": "1", "CTEST_RESOURCE_GROUP_0": "gpus",
                                 "CTEST_RESOURCE_GROUP_0_GPUS": "id:0,slots:1"},
            "no id": {"CTEST_RESOURCE_GROUP_COUNT": "1", "CTEST_RESOURCE_GROUP_0": "cores",
                      "CTEST_RESOURCE_GROUP_0_CORES": "id:x,slots:1"},
            "nothing given": {"CTEST_RESOURCE_GROUP_COUNT": "1", "CTEST_RESOURCE_GROUP_0": "cores"},
        }
        for name, environment in cases.items():
            with self.subTest(name):
                run = self.wrapper(environment, "sh", "-c", "echo ran")
                self.assertEqual(run.returncode, 2)
                self.assertNotIn("ran", run.stdout)
                self.assertIn("with-given-cores.sh", run.stderr)

    def test_wrapper_keeps_the_exit_code_and_adds_the_arguments(self):
        run = self.wrapper({"BLOBMERE_TEST_ARGS": "'a row: with spaces' -v2"},
                           "sh", "-c", 'printf "%s|" "$@"; exit 3', "sh", "first")
        self.assertEqual(run.returncode, 3)
        self.assertEqual(run.stdout, "first|a row: with spaces|-v2|")


if __name__ == "__main__":
    unittest.main(verbosity=2)
