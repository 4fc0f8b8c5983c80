#ifndef PROCESS_H
#define PROCESS_H

#include <string>
#include <sys/types.h>
#include <vector>

// The wall clock (CLOCK_REALTIME) in seconds: the clock the saver's trace
// uses, under wine too.
double now();

// Sleeps for ms milliseconds.
void sleepMs(int ms);

// The CPU time a process has used, all its threads, from /proc (to the
// kernel's tick): -1 when it cannot be read.
double cpuMs(pid_t pid);

struct Child
{
    pid_t pid = -1;
    int input = -1;  // its standard input, when piped
    int output = -1; // its standard output, when piped
};

// Starts command with BLOBMERE_TRACE set to trace (unless empty), its
// standard input and output piped to the caller when piped, else /dev/null.
Child spawn(const std::vector<std::string> &command, const std::string &trace, bool piped);

// Waits up to ms for the child to end; kills it after that.
bool reap(pid_t pid, int ms);

#endif // PROCESS_H
