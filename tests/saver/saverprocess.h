#ifndef SAVERPROCESS_H
#define SAVERPROCESS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The saver under test as a process, whichever build the test program links:
// the Linux build as a child process (saverprocess_linux.cpp, over SaverRun),
// or the Windows build under wine (tests/win32/saverprocess_wine.cpp, over
// WineRun). The tables that serve both builds (tst_monitors, tst_drivers)
// start and judge it through this alone. It never outlives the object.
class SaverProcess
{
public:
    virtual ~SaverProcess() = default;
    virtual bool isRunning() const = 0;
    // Waits up to timeoutMs for the process to end on its own.
    virtual bool waitForExit(int timeoutMs) = 0;
    virtual bool crashed() const = 0;
    virtual int exitCode() const = 0;
    // What it has written to standard error so far.
    virtual QByteArray standardError() = 0;
    // The process whose CPU time is read; 0 under wine, where the saver runs
    // in a process of wine's (winetest.h finds it).
    virtual qint64 processId() const = 0;
};

namespace saverprocess {

// Which build runs: "Linux" or "Windows under wine".
QString saverName();

// The WM_CLASS class of the saver's top-level windows.
QString windowClass();

// Before a test program's first run and after its last: wine keeps a
// server per prefix, and its desktop on the display it started on.
void setUp();
void tearDown();

} // namespace saverprocess

// The saver with the arguments on the display (the test's own when empty),
// with environment entries (VAR=value to set, a bare VAR to unset) added.
std::unique_ptr<SaverProcess> startSaver(const QStringList &arguments, const QString &displayName,
                                         const QStringList &environment);

#endif // SAVERPROCESS_H
