#ifndef SHADERLOG_H
#define SHADERLOG_H

class QString;

// Replaces the content of the file at path with the UTF-8 bytes of log,
// nothing before or after. A file that cannot be written is silently skipped:
// the saver has no one to report to.
void writeShaderLog(const QString &path, const QString &log);

#endif // SHADERLOG_H
