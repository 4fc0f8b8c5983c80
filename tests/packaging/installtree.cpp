#include "installtree.h"
#include "common/builtpath.h"

#include "common/childprocess.h"

#include <QDirIterator>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// cmake --install writes install_manifest.txt into the build folder, the
// same file whatever the prefix: tests that install side by side take turns,
// holding a lock on the build folder itself while they install.
class BuildFolderTurn
{
public:
    BuildFolderTurn() : fd(::open(QFile::encodeName(builtPath(BUILD_DIR)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd >= 0)
            ::flock(fd, LOCK_EX);
    }
    ~BuildFolderTurn()
    {
        if (fd >= 0)
            ::close(fd);   // and the lock with it
    }
    BuildFolderTurn(const BuildFolderTurn &) = delete;
    BuildFolderTurn &operator=(const BuildFolderTurn &) = delete;

private:
    const int fd;
};

} // namespace

namespace installtree {

const QStringList expectedFiles = {
    QStringLiteral("libexec/xscreensaver/blobmere"),
    QStringLiteral("share/applications/screensavers/blobmere.desktop"),
    QStringLiteral("share/man/man6/blobmere.6"),
    QStringLiteral("share/xscreensaver/config/blobmere.xml"),
};

const QString saverPath = QStringLiteral("libexec/xscreensaver/blobmere");

QString installInto(const QString &prefix)
{
    const BuildFolderTurn turn;
    const ToolRun install = runTool(QStringLiteral(CMAKE_COMMAND),
                                    { QStringLiteral("--install"), builtPath(BUILD_DIR),
                                      QStringLiteral("--prefix"), prefix });
    if (install.finished && install.exitCode == 0)
        return QString();
    return QStringLiteral("cmake --install failed:\n") + QString::fromLocal8Bit(install.output)
        + QString::fromLocal8Bit(install.errors);
}

QString installStaged(const QString &destdir)
{
    const BuildFolderTurn turn;
    const ToolRun install = runTool(QStringLiteral(CMAKE_COMMAND),
                                    { QStringLiteral("--install"), builtPath(BUILD_DIR),
                                      QStringLiteral("--prefix"), QStringLiteral("/usr") },
                                    60000, QString(), { QStringLiteral("DESTDIR=") + destdir });
    if (install.finished && install.exitCode == 0)
        return QString();
    return QStringLiteral("cmake --install failed:\n") + QString::fromLocal8Bit(install.output)
        + QString::fromLocal8Bit(install.errors);
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(folder.size() + 1));
    files.sort();
    return files;
}

ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs,
                const QString &workingDirectory, const QStringList &extraEnvironment)
{
    ChildProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : extraEnvironment) {
        const int equals = entry.indexOf(QLatin1Char('='));
        environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(10000)) {
        run.errors = process.errorString().toLocal8Bit();
        return run;
    }
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

} // namespace installtree
