#ifndef INSTALLEDRUN_H
#define INSTALLEDRUN_H

#include <QString>
#include <QStringList>

// The installed saver run the ways XScreenSaver runs its hacks, one table for
// every test that installs it (cmake --install, the Debian package).
namespace installedrun {

// The table's columns and rows, for a test's _data function.
void addRows();

// Runs the saver at executable as the current row says, on the test's own
// display: it draws over its host window and ends with code 0 when that
// window goes.
void check(const QString &executable);

// The same with the arguments and environment given, as a description file
// or a desktop entry names them.
void run(const QString &executable, QStringList arguments, QStringList environment);

} // namespace installedrun

#endif // INSTALLEDRUN_H
