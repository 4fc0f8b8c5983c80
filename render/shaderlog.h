#ifndef SHADERLOG_H
#define SHADERLOG_H

class QString;

// Where the shader log goes: the user's own data folder, which the user can
// read and write wherever the saver is installed (System32 and
// /usr/libexec/xscreensaver are not writable): %LOCALAPPDATA%\Blobmere on
// Windows, $XDG_DATA_HOME/Blobmere (~/.local/share/Blobmere) on Linux.
// Empty when the system names no such folder.
QString shaderLogPath();

// Replaces the content of the file at path with the UTF-8 bytes of log,
// nothing before or after, making its folder when it is not there yet. A
// file that cannot be written, or an empty path, is silently skipped: the saver has no one to
// report to.
void writeShaderLog(const QString &path, const QString &log);

#endif // SHADERLOG_H
