/*
 * Starts, times and ends the benchmark's child processes. Bench::run spawns a child, polls it with
 * sleepMs between looks, and passes its pid to reap unless its own waitpid has collected it. now()
 * gives seconds, the other times are milliseconds.
 */
#include "process.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

double now()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void sleepMs(int ms)
{
    timespec ts = { ms / 1000, (ms % 1000) * 1000000L };
    nanosleep(&ts, nullptr);
}

double cpuMs(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The name in brackets may hold spaces or brackets itself, so counting starts after the last
    // one: the loop drops fields 3 to 13, leaving utime (14) and stime (15).
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 13 && fields >> field; ++i) {
    }
    fields >> utime >> stime;
    return fields ? double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK)) : -1;
}

Child spawn(const std::vector<std::string> &command, const std::string &trace, bool piped)
{
    int in[2] = { -1, -1 }, out[2] = { -1, -1 };
    if (piped && (pipe(in) != 0 || pipe(out) != 0))
        return Child();
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        if (!trace.empty())
            setenv("BLOBMERE_TRACE", trace.c_str(), 1);
        const int null = open("/dev/null", O_RDWR);
        dup2(piped ? in[0] : null, 0);
        dup2(piped ? out[1] : null, 1);
        dup2(null, 2);
        std::vector<char *> argv;
        for (const std::string &word : command)
            argv.push_back(const_cast<char *>(word.c_str()));
        argv.push_back(nullptr);
        // Returns only on failure; _exit then keeps the forked copy out of the benchmark's own
        // code.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (piped) {
        close(in[0]);
        close(out[1]);
        child.input = in[1];
        child.output = out[0];
    }
    return child;
}

bool reap(pid_t pid, int ms)
{
    // With ms 0 the loop is skipped and the child is killed at once; the blocking waitpid then
    // collects it.
    const double end = now() + ms / 1000.0;
    while (now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        sleepMs(5);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}
