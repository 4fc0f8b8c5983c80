#ifndef SHADERLOGPATH_H
#define SHADERLOGPATH_H

#include <QCoreApplication>
#include <QString>

// Where a render widget writes its shader log: next to the running program,
// which for a test is the test program's own folder.
inline QString shaderLogPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Blobmere.log");
}

#endif // SHADERLOGPATH_H
