#include "render/shaderlog.h"

#include <QFile>
#include <QString>

void writeShaderLog(const QString &path, const QString &log)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(log.toUtf8());
    file.close();
}
