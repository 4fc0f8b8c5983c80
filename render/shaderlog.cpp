#include "render/shaderlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

// The folder is named here rather than after the application: a test
// program, or the saver installed under another name, logs to the same place.
QString shaderLogPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Blobmere/Blobmere.log");
}

void writeShaderLog(const QString &path, const QString &log)
{
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(log.toUtf8());
    file.close();
}
