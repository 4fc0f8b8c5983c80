#ifndef QTCOMPAT_H
#define QTCOMPAT_H

// The one place that knows which Qt the program is built with. Blobmere's
// code is the same for Qt 5.15 and Qt 6; where their interfaces part ways,
// the difference is bridged here and nowhere else.

#include <QProcess>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace qtcompat {

// A process that runs a function in the child between fork and exec. Qt 6
// takes the function; Qt 5 calls a virtual function that a subclass
// overrides.
class ProcessWithChildSetup : public QProcess
{
public:
    explicit ProcessWithChildSetup(std::function<void()> setup)
        : childSetup(std::move(setup))
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        setChildProcessModifier(childSetup);
#endif
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
protected:
    void setupChildProcess() override { childSetup(); }
#endif

private:
    std::function<void()> childSetup;
};

} // namespace qtcompat

#endif // QTCOMPAT_H
