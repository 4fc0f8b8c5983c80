#ifndef WINETEST_H
#define WINETEST_H

#include "common/childprocess.h"
#include "common/savertrace.h"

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

    // The next line the program prints (in UTF-8), or an empty one after
    // timeoutMs.
    QString readLine(int timeoutMs);
    void write(const QByteArray &line);
    // Closes the program's standard input.
    void closeInput();
    // What the program has written to standard error so far.
    QByteArray standardError();

private:
    ChildProcess process;
    QByteArray errors;
};

// Wine keeps one server per prefix, and its desktop on the display it started
// on: a test program on a display of its own starts it anew, and ends it.
// Without a prefix, the one that WINEPREFIX names.
void restartWineServer(const QString &prefix = QString());

// A copy of the test's wine prefix beside it (its path with the suffix
// appended), for programs that need a wine server of their own: wine hands
// each key to the foreground window of its server, whichever display it was
// pressed on, so two savers in one server on two displays take each other's
// keys. WineRun takes it as "WINEPREFIX=" + the path; with-own-prefix.sh
// ends its server and removes it with the test's own. Empty if the copy
// failed.
QString prefixBeside(const QString &suffix);

// The environment entries (for WineRun) under which wine tells Windows
// programs that the user's language is the one of a glibc locale, such as
// "de_DE.UTF-8" or "C.UTF-8" (English, en-US): GetUserDefaultUILanguage,
// GetUserPreferredUILanguages and GetUserDefaultLocaleName say de-DE, and
// the system locale and ANSI code page follow. Wine takes the user's
// language from LC_MESSAGES and the system's from LC_CTYPE, as setlocale()
// resolves them (LC_ALL first, then the category, then LANG); LANGUAGE it
// ignores. A locale the machine lacks reads as C, that is en-US, save that
// wine then takes LC_ALL's name as it is, while converting file names and
// arguments as ASCII: tools/setup.sh generates the locales the tests use.
// A prefix follows the language each time a program starts in it, whatever
// language it was made or last run in (tst_winelanguage).
QStringList wineLanguage(const QString &locale);

// Whether glibc has the locale, as setlocale() would take it.
bool localeIsInstalled(const QString &locale);

// Waits until the rectangle of the screen shows the scene; saves what it
// showed last under name in the current folder.
bool waitForScene(XSession &x, const QRect &rect, const QString &name, int timeoutMs = 60000);

// Runs xdotool with arguments on the display and returns what it printed;
// *failure (where given) is empty when it ended, within timeoutMs, with
// status 0, and otherwise says how it ended, with what it printed on
// standard error.
QByteArray runXdotool(const QString &displayName, const QStringList &arguments, int timeoutMs,
                      QString *failure = nullptr);

// Focuses the window whose title is title, once one of that title is shown,
// and presses key in it, with xdotool; false, with *failure saying why,
// when none comes within a minute.
bool pressInWindow(const QString &title, const QString &key, const QString &displayName,
                   QString *failure = nullptr);

// Every X window on the display, at any depth, of the given size.
QList<unsigned long> windowsOfSize(XSession &x, const QSize &size);

// The saver's trace (common/savertrace.h): a test under wine starts it with
// the setting BLOBMERE_TRACE=Z:<path>, its Windows name for a Linux file.

// The Linux process wine runs the saver in: the one whose environment holds
// traceSetting and whose command names Blobmere.scr, not the program that
// started it. Its CPU time is read from /proc: what wine's GetProcessTimes
// reports of another process stays far below what the saver uses. -1 when
// there is none.
qint64 saverProcessId(const QString &traceSetting);


#endif // WINETEST_H
