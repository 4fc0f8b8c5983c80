#ifndef SHADERLOGPATH_H
#define SHADERLOGPATH_H

#include <QDir>
#include <QString>

// Where a render widget writes its shader log: Blobmere/Blobmere.log in the
// user's own data folder, %LOCALAPPDATA% on Windows, $XDG_DATA_HOME
// (~/.local/share when unset) on Linux. The tests give each test program a
// data folder of its own (tests/CMakeLists.txt).
inline QString expectedShaderLogPath()
{
#ifdef Q_OS_WIN
    const QString data = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
#else
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
#endif
    return data + QStringLiteral("/Blobmere/Blobmere.log");
}

#endif // SHADERLOGPATH_H
