#ifndef WINETEST_H
#define WINETEST_H

#include "common/childprocess.h"

#include <QImage>
#include <QRect>
#include <QStringList>

class XSession;

// What the wine tests share: Windows programs run under wine on a given
// display, and a look at the screen for the scene.

// A Windows program under wine on the given display. Wine's exit code is the
// program's; the program never outlives the object. environment holds
// VAR=value entries to set and bare VAR names to unset (wine passes them on,
// but no QT_* variable).
class WineRun
{
public:
    WineRun(const QString &program, const QStringList &arguments, const QString &displayName,
            const QStringList &environment = {});
    ~WineRun();

    bool waitForExit(int timeoutMs);
    bool isRunning() const;
    int exitCode() const;

    // The next line the program prints, or an empty one after timeoutMs.
    QString readLine(int timeoutMs);
    void write(const QByteArray &line);
    // What the program has written to standard error so far.
    QByteArray standardError();

private:
    ChildProcess process;
    QByteArray errors;
};

// Wine keeps one server per prefix, and its desktop on the display it started
// on: a test program on a display of its own starts it anew, and ends it.
void restartWineServer();

// Waits until the rectangle of the screen shows the scene; saves what it
// showed last under name in the current folder.
bool waitForScene(XSession &x, const QRect &rect, const QString &name, int timeoutMs = 60000);

// Focuses the window whose title is title, once there, and presses key in
// it, with xdotool; false when no such window comes within a minute.
bool pressInWindow(const QString &title, const QString &key, const QString &displayName);

// Every X window on the display, at any depth, of the given size.
QList<unsigned long> windowsOfSize(XSession &x, const QSize &size);


#endif // WINETEST_H
