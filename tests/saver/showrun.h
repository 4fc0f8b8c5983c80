#ifndef SHOWRUN_H
#define SHOWRUN_H

#include "saver/saverprocess.h"

#include <QString>
#include <QStringList>

// Show mode of the saver under test, started on the test's display, and
// what its table needs to know of the build: the Linux build's
// (showrun_linux.cpp) or the Windows build's under wine
// (tests/win32/showrun_wine.cpp), whichever the test program links. One
// table of cases then serves both.
namespace showrun {

// Whether environment set here reaches the saver's Qt (wine passes no QT_*
// variable on to Windows programs), and with it QT_XCB_GL_INTEGRATION=none.
bool takesQtEnvironment();

// Whether the saver's own process is the one whose CPU time tells what it
// does (under wine it is one of several).
bool cpuTimeIsTheSavers();

// Called after the test changed the monitors with RandR. The Linux build
// hears of it from the X server. Wine updates the monitors Windows programs
// see but sends no display-change message, so the Windows build is sent
// the messages Windows would send.
void monitorsChanged();

std::unique_ptr<SaverProcess> start(const QStringList &environment = {});

} // namespace showrun

#endif // SHOWRUN_H
