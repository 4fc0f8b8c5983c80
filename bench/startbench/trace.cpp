/*
 * Parses the saver's phase lines into the maps Bench::run turns into figures. It polls with one
 * Trace, so each read goes through the whole file again.
 */
#include "trace.h"

#include <cctype>
#include <fstream>
#include <sstream>

void Trace::read(const std::string &path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        double time = 0, cpu = -1;
        words >> time;
        std::string phase;
        std::getline(words >> std::ws, phase);
        // Under wine the C library ends each line with CR LF.
        while (!phase.empty() && std::isspace(static_cast<unsigned char>(phase.back())))
            phase.pop_back();
        // The CPU seconds, where the saver writes them.
        if (!phase.empty() && (std::isdigit(static_cast<unsigned char>(phase[0])))) {
            // "12.5 0.25 main" gives time 12.5, cpu 0.25 and phase "main"; without the second
            // number cpu stays -1.
            std::istringstream rest(phase);
            rest >> cpu;
            std::getline(rest >> std::ws, phase);
        }
        if (phase.compare(0, 11, "first paint") == 0) {
            std::istringstream(phase.substr(11)) >> paint.x >> paint.y >> paint.width >> paint.height;
            phase = "first paint";
            painted = true;
        }
        // emplace leaves an existing entry alone, so rereading or a repeated phase keeps the
        // earliest line's time.
        first.emplace(phase, time);
        if (cpu >= 0)
            cpuFirst.emplace(phase, cpu);
        if (phase == "window shown")
            lastShown = time;
    }
}
