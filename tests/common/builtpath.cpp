#include "common/builtpath.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace {

// Found once, from /proc/self/exe: the paths are wanted before any
// QCoreApplication exists (in definitions at namespace scope).
QString buildFolder()
{
    static const QString folder = [] {
        QDir dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).dir();
        do {
            if (dir.exists(QStringLiteral("CMakeCache.txt")))
                return dir.absolutePath();
        } while (dir.cdUp());
        qFatal("builtPath: the program is in no build folder (no CMakeCache.txt above it)");
        return QString();
    }();
    return folder;
}

} // namespace

QString builtPath(const char *relativeToBuild)
{
    return QDir::cleanPath(buildFolder() + QLatin1Char('/') + QString::fromUtf8(relativeToBuild));
}
