#include "powerrun.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

QList<Frame> framesIn(const QString &tracePath)
{
    QFile file(tracePath);
    QList<Frame> frames;
    if (!file.open(QIODevice::ReadOnly))
        return frames;
    // "<wall> <cpu> frame <animation>", lines ending in CR LF under wine.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 4 && words.at(2) == "frame")
            frames.append({ words.at(0).toDouble(), words.at(3).toDouble() });
    }
    return frames;
}

QList<Frame> framesBetween(const QList<Frame> &frames, double from, double to)
{
    QList<Frame> between;
    for (const Frame &frame : frames) {
        if (frame.wall >= from && frame.wall < to)
            between.append(frame);
    }
    return between;
}

double wallNow()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// Its CPU time is read from /proc: what wine's GetProcessTimes reports of
// another process stays far below what the saver uses.
qint64 saverProcessId(const QString &traceSetting)
{
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString dir = processes.next();
        bool isNumber = false;
        const qint64 pid = QFileInfo(dir).fileName().toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile environ(dir + QStringLiteral("/environ"));
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (!environ.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray command = cmdline.readAll().split('\0').value(0).toLower();
        if (environ.readAll().split('\0').contains(traceSetting.toLocal8Bit())
            && command.endsWith("blobmere.scr"))
            return pid;
    }
    return -1;
}

PowerRun::PowerRun(const QString &displayName, const QStringList &environment)
    : tracePath(folder.filePath(QStringLiteral("trace")))
    , traceSetting(QStringLiteral("BLOBMERE_TRACE=Z:") + tracePath)
{
    qputenv("BLOBMERE_TRACE", traceSetting.section(QLatin1Char('='), 1).toLocal8Bit());
    host.reset(new WineRun(QStringLiteral(BLOBMERE_POWERHOST), { QStringLiteral(BLOBMERE_WINDOWS_SCR) },
                           displayName, environment));
    qunsetenv("BLOBMERE_TRACE");
}

QString PowerRun::ask(const QByteArray &command)
{
    host->write(command + '\n');
    return host->readLine(30000);
}

bool PowerRun::start(qint64 *pid, int frames)
{
    QElapsedTimer clock;
    clock.start();
    while (framesIn(tracePath).size() < frames && clock.elapsed() < 60000)
        QTest::qWait(200);
    *pid = saverProcessId(traceSetting);
    return framesIn(tracePath).size() >= frames && *pid > 0;
}
