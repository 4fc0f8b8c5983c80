// blobmere-startbench: how long the saver takes from the start of its process
// to the scene on the screen, phase by phase, and from a key to its end, set
// beside a plain full-screen window started and ended the same way in the
// same run. Figures, not a test:
//
//   blobmere-startbench [--rounds N] [--modes show,preview,configure]
//       [--host "HOSTCMD"] --plain "PLAINCMD" --saver "NAME=CMD" ...
//
// Commands are split at spaces (e.g. "wine build-windows/Blobmere.scr").
// Each round starts the plain window once, then every saver in every mode,
// taking turns. Times are milliseconds by the wall clock (CLOCK_REALTIME),
// from the moment before the benchmark starts the process: the saver writes
// its phases into the file that BLOBMERE_TRACE names (platform/phasetrace.h),
// by the same clock even under wine. "mapped" is the first window mapped on
// the X server; "presented" is when the screen's pixels show the scene (the
// plain window: its colour), read back from the X server as a user sees them.
// In show mode a key then ends the run, and the end's phases count from the
// key. The CPU time the saver had used by each phase is printed too: on a
// busy machine the wall clock stretches with the load, the CPU time does not
// (at "presented", read from /proc, to the kernel's tick). Preview mode draws in a host window: an X window of the benchmark's
// own, or with --host the window whose handle HOSTCMD prints (a Win32 host
// under wine, which ends when its standard input closes).

#include "process.h"
#include "screenreader.h"
#include "trace.h"

#include "common/scenerule.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const unsigned long plainColour = 0x3080c0;

std::vector<std::string> split(const std::string &text, char by)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, by))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

const char *const startPhases[] = { "main", "application", "opengl checked", "window shown",
                                    "mapped", "initializeGL", "shader linked", "first paint", "presented" };
const char *const endPhases[] = { "key", "quit", "loop returned", "window destroying", "windows destroyed",
                                  "application destroyed", "gone", "ended" };

// The scene, by the rule the tests use (tests/common/scenerule.h): the
// window before its first frame is black, grey or the root's black-and-white
// weave.
bool showsScene(const std::vector<unsigned long> &pixels)
{
    scenepixels::SceneRule rule;
    for (unsigned long pixel : pixels)
        rule.add(std::uint32_t(pixel));
    return rule.isScene();
}

bool showsPlainColour(const std::vector<unsigned long> &pixels)
{
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](unsigned long p) { return p == plainColour; });
}

bool showsBaseline(const std::vector<unsigned long> &pixels, const std::vector<unsigned long> &baseline)
{
    if (pixels.empty() || pixels.size() != baseline.size())
        return false;
    size_t same = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        same += pixels[i] == baseline[i];
    return same * 100 >= pixels.size() * 99;
}

using Figures = std::map<std::string, double>; // phase -> ms

struct Options
{
    int rounds = 3;
    std::vector<std::string> modes = { "show" };
    std::vector<std::string> host;
    std::vector<std::string> plain;
    std::vector<std::pair<std::string, std::vector<std::string>>> savers;
};

class Bench
{
public:
    Bench(ScreenReader &screen, const Options &options) : screen(screen), options(options) {}

    // One start, and in show mode its end: the phases in ms. plain: the
    // plain window, recognised by its colour, otherwise a saver.
    Figures run(std::vector<std::string> command, const std::string &mode, bool plain)
    {
        Figures figures;
        std::string trace = "/tmp/blobmere-startbench-" + std::to_string(getpid()) + ".trace";
        std::remove(trace.c_str());
        Child host;
        Window xhost = 0;
        if (!plain) {
            if (mode == "show")
                command.push_back("/s");
            else if (mode == "configure")
                command.push_back("/c");
            else {
                command.push_back("/p");
                command.push_back(hostHandle(host, xhost));
            }
        }
        const std::vector<unsigned long> baseline = screen.sample(screen.whole);
        screen.mapped();
        screen.forgetMapped();
        const double start = now();
        const Child child = spawn(command, plain ? std::string() : trace, false);
        Trace phases;
        // Wine shows no window of one process inside another's: a preview
        // in a Win32 host draws into its own drawable, never on the screen.
        // Five seconds after the first paint without the scene, give up.
        double deadline = start + 90;
        bool presented = false, exited = false;
        int status = 0;
        while (now() < deadline && !presented) {
            if (screen.mapped() && !figures.count("mapped"))
                figures["mapped"] = (now() - start) * 1000;
            if (plain) {
                presented = showsPlainColour(screen.sample(screen.whole));
            } else {
                phases.read(trace);
                presented = phases.painted && showsScene(screen.sample(screen.onScreen(phases.paint)));
                if (phases.painted)
                    deadline = std::min(deadline, phases.first["first paint"] + 5);
            }
            if (presented) {
                figures["presented"] = (now() - start) * 1000;
                const double cpu = cpuMs(child.pid);
                if (cpu >= 0)
                    figures["cpu presented"] = cpu;
            }
            else if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
                std::fprintf(stderr, "%s ended before its first frame, status %d\n", command[0].c_str(), status);
                exited = true;
                break;
            } else
                sleepMs(4);
        }
        phases.read(trace);
        for (const auto &phase : phases.first)
            figures[phase.first] = (phase.second - start) * 1000;
        for (const auto &phase : phases.cpuFirst)
            figures["cpu " + phase.first] = phase.second * 1000;
        if (phases.lastShown > 0)
            figures["window shown"] = (phases.lastShown - start) * 1000;

        if (presented && mode == "show") {
            // A user looks at the scene for a moment, then presses a key.
            // The window is gone when the screen shows what it showed before.
            sleepMs(1500);
            const double key = now();
            screen.pressKey();
            bool ended = false;
            while (now() < key + 30 && !ended) {
                if (!figures.count("end gone") && showsBaseline(screen.sample(screen.whole), baseline))
                    figures["end gone"] = (now() - key) * 1000;
                if (waitpid(child.pid, nullptr, WNOHANG) == child.pid) {
                    figures["end ended"] = (now() - key) * 1000;
                    ended = true;
                } else {
                    sleepMs(4);
                }
            }
            if (!ended)
                reap(child.pid, 0);
            if (!figures.count("end gone") && showsBaseline(screen.sample(screen.whole), baseline))
                figures["end gone"] = (now() - key) * 1000;
            Trace end;
            end.read(trace);
            for (const char *phase : endPhases)
                if (end.first.count(phase))
                    figures[std::string("end ") + phase] = (end.first[phase] - key) * 1000;
        } else if (!plain && mode == "preview" && !exited) {
            closeHost(host, xhost);
            reap(child.pid, 5000);
        } else if (!exited) {
            // The settings dialog, or a start that never showed: ended by a
            // signal, which the figures no longer depend on.
            kill(child.pid, SIGTERM);
            reap(child.pid, 5000);
        }
        if (mode == "preview" && !plain)
            closeHost(host, xhost);
        std::remove(trace.c_str());
        sleepMs(500); // the screen settles before the next start
        return figures;
    }

private:
    std::string hostHandle(Child &host, Window &xhost)
    {
        if (options.host.empty()) {
            xhost = screen.makeHost();
            return std::to_string(xhost);
        }
        host = spawn(options.host, std::string(), true);
        std::string line;
        char c;
        while (read(host.output, &c, 1) == 1 && c != '\n')
            line += c;
        sleepMs(500); // the host's window up before the saver starts
        return line;
    }

    void closeHost(Child &host, Window &xhost)
    {
        if (xhost) {
            screen.destroy(xhost);
            xhost = 0;
        }
        if (host.pid > 0) {
            close(host.input);
            close(host.output);
            reap(host.pid, 5000);
            host.pid = -1;
        }
    }

    ScreenReader &screen;
    const Options &options;
};

std::string format(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", ms);
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One table: a row per phase, a column per program, each cell the median
// of the rounds and every round's figure after it.
void printTable(const std::string &title, const char *const *phases, size_t count, const std::string &prefix,
                const std::vector<std::string> &columns, const std::map<std::string, std::vector<Figures>> &results)
{
    std::printf("\n%s\n%-22s", title.c_str(), "phase (ms)");
    for (const std::string &column : columns)
        std::printf("  %-24s", column.c_str());
    std::printf("\n");
    for (size_t i = 0; i < count; ++i) {
        const std::string phase = prefix + phases[i];
        std::printf("%-22s", phases[i]);
        for (const std::string &column : columns) {
            std::vector<double> values;
            std::string rounds;
            for (const Figures &figures : results.at(column)) {
                auto found = figures.find(phase);
                rounds += (rounds.empty() ? "" : " ") + (found == figures.end() ? std::string("-") : format(found->second));
                if (found != figures.end())
                    values.push_back(found->second);
            }
            const std::string cell = values.empty() ? std::string("-") : format(median(values)) + " (" + rounds + ")";
            std::printf("  %-24s", cell.c_str());
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--rounds")
            options.rounds = std::max(1, std::atoi(value.c_str()));
        else if (option == "--modes")
            options.modes = split(value, ',');
        else if (option == "--host")
            options.host = split(value, ' ');
        else if (option == "--plain")
            options.plain = split(value, ' ');
        else if (option == "--saver" && value.find('=') != std::string::npos)
            options.savers.push_back({ value.substr(0, value.find('=')), split(value.substr(value.find('=') + 1), ' ') });
        else
            options.savers.clear(), options.plain.clear(), i = argc;
    }
    if (options.plain.empty() || options.savers.empty()) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--modes show,preview,configure] [--host CMD] --plain CMD --saver NAME=CMD ...\n",
                     argv[0]);
        return 2;
    }
    ScreenReader screen;
    if (!screen.isOpen()) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    Bench bench(screen, options);

    std::map<std::string, std::map<std::string, std::vector<Figures>>> results; // mode -> program -> rounds
    for (int round = 1; round <= options.rounds; ++round) {
        for (const std::string &mode : options.modes) {
            std::vector<std::pair<std::string, Figures>> runs;
            runs.push_back({ "plain window", bench.run(options.plain, "show", true) });
            for (const auto &saver : options.savers) {
                Figures figures = bench.run(saver.second, mode, false);
                runs.push_back({ saver.first, figures });
            }
            for (auto &run : runs) {
                std::fprintf(stderr, "round %d, %s, %s: presented %s ms\n", round, mode.c_str(), run.first.c_str(),
                             run.second.count("presented") ? format(run.second["presented"]).c_str() : "never");
                results[mode][run.first].push_back(run.second);
            }
        }
    }

    std::vector<std::string> columns = { "plain window" };
    for (const auto &saver : options.savers)
        columns.push_back(saver.first);
    std::printf("ms from the start of the process, median of %d rounds (each round's figure in brackets)\n",
                options.rounds);
    for (const std::string &mode : options.modes) {
        printTable(mode + " mode: start", startPhases, sizeof startPhases / sizeof *startPhases, "", columns,
                   results[mode]);
        printTable(mode + " mode: CPU ms the process had used by each phase (all its threads)", startPhases,
                   sizeof startPhases / sizeof *startPhases, "cpu ", columns, results[mode]);
        if (mode == "show")
            printTable("show mode: end, ms from the key", endPhases, sizeof endPhases / sizeof *endPhases, "end ",
                       columns, results[mode]);
    }
    return 0;
}
