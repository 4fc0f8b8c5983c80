#ifndef PHASETRACE_H
#define PHASETRACE_H

// Timestamps of a run's phases, for the start-up and end benchmark
// (bench/startbench). Nothing happens unless the environment variable
// BLOBMERE_TRACE names a file: then each mark appends one line to it,
//     <seconds since the Unix epoch> <CPU seconds used> <phase>
// to the microsecond, by the wall clock, which a benchmark on the Linux side
// of wine shares with a Windows program, and the process's CPU time. A
// normal run reads the variable once and writes nothing.
namespace phasetrace {

void mark(const char *phase);

// A mark with the rectangle, within its top-level window, where the phase's
// pixels will show.
void mark(const char *phase, int x, int y, int width, int height);

// A mark with a number, to the thousandth: each frame's animation time,
// which tells a test when frames were drawn and whether the animation kept
// its time while none were.
void mark(const char *phase, double value);

// Marks its phase when it goes: declared before an object, it tells when
// that object's destruction has ended.
class MarkAtEnd
{
public:
    explicit MarkAtEnd(const char *phase) : phase(phase) {}
    ~MarkAtEnd() { mark(phase); }
    MarkAtEnd(const MarkAtEnd &) = delete;
    MarkAtEnd &operator=(const MarkAtEnd &) = delete;

private:
    const char *phase;
};

} // namespace phasetrace

#endif // PHASETRACE_H
