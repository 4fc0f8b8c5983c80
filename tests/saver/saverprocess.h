#ifndef SAVERPROCESS_H
#define SAVERPROCESS_H

// A saver process under test: the Linux build as a child process
// (saverprocess_linux.h), or the Windows build under wine
// (tests/win32/saverprocess_wine.h). A table's run (ShowRun, DriverRun) is
// one of these with what that table needs besides.
class SaverProcess
{
public:
    virtual ~SaverProcess() = default;
    virtual bool isRunning() const = 0;
    // Waits up to timeoutMs for the process to end on its own.
    virtual bool waitForExit(int timeoutMs) = 0;
    virtual bool crashed() const = 0;
    virtual int exitCode() const = 0;
};

#endif // SAVERPROCESS_H
