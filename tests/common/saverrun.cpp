#include "common/saverrun.h"

#include <QProcessEnvironment>

SaverRun::SaverRun(const QStringList &arguments, const QString &displayName,
                   const QStringList &extraEnvironment)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!displayName.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &entry : extraEnvironment) {
        const int equals = entry.indexOf(QLatin1Char('='));
        environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    saver.setProcessEnvironment(environment);
    saver.start(QStringLiteral(BLOBMERE_EXE), arguments);
    saver.waitForStarted(10000);
}

SaverRun::~SaverRun()
{
    if (saver.state() != QProcess::NotRunning) {
        saver.kill();
        saver.waitForFinished(5000);
    }
}

bool SaverRun::started() const
{
    return saver.state() != QProcess::NotRunning || saver.exitStatus() == QProcess::NormalExit;
}

bool SaverRun::isRunning() const
{
    return saver.state() == QProcess::Running;
}

bool SaverRun::waitForExit(int timeoutMs)
{
    return saver.state() == QProcess::NotRunning || saver.waitForFinished(timeoutMs);
}

int SaverRun::exitCode() const
{
    return saver.exitCode();
}

bool SaverRun::crashed() const
{
    return saver.exitStatus() == QProcess::CrashExit;
}

QByteArray SaverRun::standardError()
{
    errors += saver.readAllStandardError();
    return errors;
}
