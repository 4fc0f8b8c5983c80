#include "common/testaccount.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const accountName = "blobmere-xss";

} // namespace

TestAccount::TestAccount()
{
    if (geteuid() != 0) {
        uid = geteuid();
        gid = getegid();
        return;
    }
    // Tests run side by side may make it at the same moment: useradd then
    // finds the account files locked by the other one ("try again later"),
    // or the name taken once the other is done. Either way the account
    // appears within moments; only a useradd that keeps failing is a
    // failure.
    QElapsedTimer clock;
    clock.start();
    QByteArray errors;
    while (!getpwnam(accountName) && clock.elapsed() < 60000) {
        QProcess useradd;
        useradd.start(QStringLiteral("useradd"),
                      { QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
                        QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
                        QStringLiteral("/usr/sbin/nologin"), QStringLiteral("--comment"),
                        QStringLiteral("Blobmere tests"), QLatin1String(accountName) });
        useradd.waitForFinished(30000);
        errors = useradd.readAllStandardError();
        if (!getpwnam(accountName))
            QThread::msleep(250);
    }
    const passwd *entry = getpwnam(accountName);
    if (!entry) {
        failure = QStringLiteral("useradd failed: ") + QString::fromLocal8Bit(errors);
        return;
    }
    uid = entry->pw_uid;
    gid = entry->pw_gid;
    other = true;
}

bool TestAccount::giveTo(const QString &path, mode_t mode) const
{
    const QByteArray name = QFile::encodeName(path);
    return ::chmod(name.constData(), mode) == 0
        && (!other || ::chown(name.constData(), uid, gid) == 0);
}

QString TestAccount::program() const
{
    return other ? QStringLiteral("setpriv") : QStringLiteral("env");
}

QStringList TestAccount::arguments(const QStringList &environment,
                                   const QStringList &command) const
{
    QStringList arguments;
    if (other) {
        arguments << QStringLiteral("--reuid=%1").arg(uid) << QStringLiteral("--regid=%1").arg(gid)
                  << QStringLiteral("--clear-groups") << QStringLiteral("--pdeathsig=KILL")
                  << QStringLiteral("--") << QStringLiteral("env");
    }
    return arguments << QStringLiteral("-i") << environment << command;
}
