#include "common/saverrun.h"
#include "common/builtpath.h"

#include "common/environmententries.h"

#include <QProcessEnvironment>

SaverRun::SaverRun(const QStringList &arguments, const QString &displayName,
                   const QStringList &extraEnvironment, const QString &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!displayName.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment = withEntries(environment, extraEnvironment);
    saver.setProcessEnvironment(environment);
    const QString executable = program.isEmpty() ? builtPath(BLOBMERE_EXE) : program;
    saver.start(executable, arguments);
    if (!saver.waitForStarted(10000))
        qWarning("could not start %s: %s", qPrintable(executable), qPrintable(saver.errorString()));
}

SaverRun::~SaverRun()
{
    if (saver.state() != QProcess::NotRunning) {
        saver.kill();
        saver.waitForFinished(5000);
    }
}

bool SaverRun::isRunning() const
{
    return saver.state() == QProcess::Running;
}

bool SaverRun::waitForExit(int timeoutMs)
{
    // A saver that never started has not ended either.
    if (saver.error() == QProcess::FailedToStart)
        return false;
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

bool endedWell(SaverRun &saver)
{
    if (!saver.crashed() && saver.exitCode() == 0)
        return true;
    qWarning("the saver %s with exit code %d; its standard error:\n%s",
             saver.crashed() ? "crashed" : "ended", saver.exitCode(), saver.standardError().constData());
    return false;
}
