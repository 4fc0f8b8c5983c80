#ifndef TRACE_H
#define TRACE_H

#include <map>
#include <string>

// A rectangle on the screen, in pixels.
struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// What the saver writes into the file that BLOBMERE_TRACE names
// (platform/phasetrace.h): the first time of each phase, the last time of
// "window shown", and the rectangle of the first paint.
struct Trace
{
    std::map<std::string, double> first;
    std::map<std::string, double> cpuFirst; // CPU seconds the process had used by then
    double lastShown = 0;
    bool painted = false;
    Rect paint;

    // Adds what the file at path holds; what was read before stays.
    void read(const std::string &path);
};

#endif // TRACE_H
