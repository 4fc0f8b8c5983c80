/*
 * Runs powerhost with the saver under wine, passes it commands line by line, and tells when the
 * saver has drawn.
 */
#include "powerrun.h"
#include "common/builtpath.h"

#include <QTest>

PowerRun::PowerRun(const QString &displayName, const QStringList &environment)
    : tracePath(folder.filePath(QStringLiteral("trace")))
    , traceSetting(QStringLiteral("BLOBMERE_TRACE=Z:") + tracePath)
{
    // All after the first '=', such as Z:/tmp/x/trace, set only while host is made.
    qputenv("BLOBMERE_TRACE", traceSetting.section(QLatin1Char('='), 1).toLocal8Bit());
    host.reset(new WineRun(builtPath(BLOBMERE_POWERHOST), { builtPath(BLOBMERE_WINDOWS_SCR) },
                           displayName, environment));
    qunsetenv("BLOBMERE_TRACE");
}

PowerRun::~PowerRun()
{
    // Done before the members go: the trace's folder is removed with them.
    host->closeInput();
    host->waitForExit(30000);
}

QString PowerRun::ask(const QByteArray &command)
{
    host->write(command + '\n');
    return host->readLine(30000);
}

bool PowerRun::start(qint64 *pid, int frames)
{
    const bool drawn = QTest::qWaitFor([&] { return framesIn(tracePath).size() >= frames; }, 60000);
    *pid = saverProcessId(traceSetting);
    return drawn && *pid > 0;
}
