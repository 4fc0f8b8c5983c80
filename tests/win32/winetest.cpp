/*
 * Drives Windows programs through wine as child processes and checks from outside what they do. A
 * WineRun starts its program on construction, exchanges lines with it through blocking calls, and
 * kills whatever still runs on destruction. wineLanguage makes entries for its environment, and
 * the path from prefixBeside becomes one too. The free functions then look at the result from the
 * X server's side (pixels, windows, key presses by xdotool) or through /proc.
 */
#include "winetest.h"

#include "common/environmententries.h"
#include "common/xsession.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <X11/Xlib.h>

#include <locale.h>

WineRun::WineRun(const QString &program, const QStringList &arguments, const QString &displayName,
                 const QStringList &extraEnvironment)
{
    // The extra entries go in first, so a display name given here wins over a DISPLAY among them;
    // an empty one leaves DISPLAY as it stands.
    QProcessEnvironment environment = withEntries(QProcessEnvironment::systemEnvironment(), extraEnvironment);
    if (!displayName.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), displayName);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("WINE", QStringLiteral("wine")), QStringList(program) + arguments);
    // isRunning and the loop in readLine count a process as running only once it has started, so
    // the constructor waits for that.
    process.waitForStarted();
}

WineRun::~WineRun()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool WineRun::waitForExit(int timeoutMs)
{
    // waitForFinished returns false for a process that has already ended, hence the look at the
    // state first. A timeout leaves the program running.
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

bool WineRun::isRunning() const
{
    return process.state() == QProcess::Running;
}

int WineRun::exitCode() const
{
    // Meaningful only after waitForExit has returned true; a crash gives -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString WineRun::readLine(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 100 ms, so a program that ends without printing stops the wait early.
    // Lines already buffered are returned without waiting, even after the program has ended.
    while (!process.canReadLine() && clock.elapsed() < timeoutMs && process.state() == QProcess::Running)
        process.waitForReadyRead(100);
    // Trimming takes off the line end, \r\n as well as \n, so a blank line from the program looks
    // the same as none.
    return QString::fromUtf8(process.readLine()).trimmed();
}

void WineRun::write(const QByteArray &line)
{
    process.write(line);
    // QProcess only buffers a write until an event loop runs or something waits; this wait pushes
    // the bytes out.
    process.waitForBytesWritten(5000);
}

void WineRun::closeInput()
{
    process.closeWriteChannel();
}

QByteArray WineRun::standardError()
{
    // Reading empties QProcess's buffer, so the text is gathered in errors and each call returns
    // it from the start.
    errors += process.readAllStandardError();
    return errors;
}

void restartWineServer(const QString &prefix)
{
    QProcess server;
    if (!prefix.isEmpty())
        server.setProcessEnvironment(withEntries(QProcessEnvironment::systemEnvironment(),
                                                 { QStringLiteral("WINEPREFIX=") + prefix }));
    server.setProgram(qEnvironmentVariable("WINESERVER", QStringLiteral("wineserver")));
    // -k tells the server to end and -w waits until it has, in that order. Nothing here starts a
    // new one: the next program run in the prefix does.
    for (const char *option : { "-k", "-w" }) {
        server.setArguments({ QLatin1String(option) });
        server.start();
        server.waitForFinished(30000);
    }
}

QString prefixBeside(const QString &suffix)
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    const QString copy = prefix + suffix;
    // An existing copy is refused before cp runs, since cp -a would put the prefix inside that
    // folder rather than in its place. An empty suffix fails the same way.
    if (prefix.isEmpty() || QFileInfo::exists(copy)
        || QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), prefix, copy }) != 0)
        return QString();
    return copy;
}

QStringList wineLanguage(const QString &locale)
{
    return { QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale, QStringLiteral("LANGUAGE") };
}

bool localeIsInstalled(const QString &locale)
{
    // Unlike setlocale(), newlocale() leaves the locale of the test process itself unchanged.
    const locale_t found = newlocale(LC_ALL_MASK, locale.toLatin1().constData(), nullptr);
    if (!found)
        return false;
    freelocale(found);
    return true;
}

bool waitForScene(XSession &x, const QRect &rect, const QString &name, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    QString why;
    do {
        // The pause comes before each grab, so even a timeoutMs of 0 gives one picture.
        QTest::qWait(500);
        shot = xprobe::grab(x, 0, rect).convertToFormat(QImage::Format_RGB32);
        if (scenepixels::looksLikeScene(shot, scenepixels::noBackground, &why))
            break;
    } while (clock.elapsed() < timeoutMs);
    shot.save(QDir::current().absoluteFilePath(name));
    // The loop ends on a scene or on the timeout; judging the last picture again tells which, and
    // it is the one just saved.
    if (!scenepixels::looksLikeScene(shot, scenepixels::noBackground, &why)) {
        qWarning("no scene in %s: %s", qPrintable(name), qPrintable(why));
        return false;
    }
    return true;
}

namespace {

void collectWindowsOfSize(XSession &x, unsigned long window, const QSize &size, QList<unsigned long> *found)
{
    for (unsigned long child : x.children(window)) {
        // A match does not end the descent: a window and its child of the same size are both
        // listed, the parent first. The root itself is not compared.
        if (x.geometryOf(child).size() == size)
            found->append(child);
        collectWindowsOfSize(x, child, size, found);
    }
}

} // namespace

QList<unsigned long> windowsOfSize(XSession &x, const QSize &size)
{
    QList<unsigned long> found;
    for (int screen = 0; screen < x.screenCount(); ++screen)
        collectWindowsOfSize(x, RootWindow(x.handle(), screen), size, &found);
    return found;
}

QByteArray runXdotool(const QString &displayName, const QStringList &arguments, int timeoutMs, QString *failure)
{
    ChildProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    QString why;
    if (!xdotool.waitForFinished(timeoutMs)) {
        xdotool.kill();
        xdotool.waitForFinished(5000);
        why = QStringLiteral("xdotool did not end within %1 s").arg(timeoutMs / 1000);
    } else if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
        why = QStringLiteral("xdotool ended with code %1: %2")
                  .arg(xdotool.exitCode())
                  .arg(QString::fromLocal8Bit(xdotool.readAllStandardError()).trimmed());
    }
    if (failure)
        *failure = why;
    // Whatever was printed is returned even after a failure, so success shows only in an empty
    // *failure.
    return xdotool.readAllStandardOutput();
}

// Focuses the window whose title is title, once one of that title is
// shown, and presses key in it, with xdotool; false when none comes within
// a minute. Only a window shown can take the focus: a hidden one of the
// same title would make the focus fail.
bool pressInWindow(const QString &title, const QString &key, const QString &displayName, QString *failure)
{
    // A window that goes while xdotool walks the tree (an installer page
    // giving way to the next) ends the search with BadWindow: search again.
    QString why;
    // One deadline covers all the tries. Each gets the time left but at least 1000 ms: with 200 ms
    // left, the last try still has a full second and may end past the minute.
    const QDeadlineTimer deadline(60000);
    do {
        why.clear();
        // One xdotool call chains the steps: search waits for a match, %1 stands for the first
        // window found, and the key follows once that window has the focus. Escaping and anchoring
        // make the title match whole, so "Setup" does not find "Setup 2".
        runXdotool(displayName,
                   { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'),
                     QStringLiteral("windowfocus"), QStringLiteral("--sync"), QStringLiteral("%1"),
                     QStringLiteral("key"), key },
                   int(qMax<qint64>(1000, deadline.remainingTime())), &why);
    } while (why.contains(QLatin1String("BadWindow")) && !deadline.hasExpired());
    if (failure)
        *failure = why;
    return why.isEmpty();
}

qint64 saverProcessId(const QString &traceSetting)
{
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString dir = processes.next();
        bool isNumber = false;
        // Entries such as "self" are no numbers and are skipped.
        const qint64 pid = QFileInfo(dir).fileName().toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile environ(dir + QStringLiteral("/environ"));
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        // Processes may end during the walk, and those of other users may not be readable; both
        // are passed over.
        if (!environ.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        // Arguments in cmdline are separated by NUL bytes and the first is the program. A launcher
        // that merely has Blobmere.scr as a later argument therefore does not match, while lower
        // case accepts any spelling of the name.
        const QByteArray command = cmdline.readAll().split('\0').value(0).toLower();
        // The setting must equal a whole entry, so a trace path that only begins like this one
        // belongs to another saver.
        if (environ.readAll().split('\0').contains(traceSetting.toLocal8Bit())
            && command.endsWith("blobmere.scr"))
            return pid;
    }
    return -1;
}
