#ifndef INSTALLTREE_H
#define INSTALLTREE_H

#include <QStringList>

// What the packaging tests share: this build installed into a folder of the
// test's own, the files found there, and short runs of command-line tools.
namespace installtree {

// The files install rules put under prefix, relative to it.
extern const QStringList expectedFiles;
// Where the saver itself lands, relative to the prefix.
extern const QString saverPath;

// Runs cmake --install of this build into prefix; an empty string when that
// worked, else what went wrong.
QString installInto(const QString &prefix);

// Runs cmake --install of this build as a package build does: prefix /usr,
// staged under destdir. The installed files name their /usr paths.
QString installStaged(const QString &destdir);

// Every file (not folder) under folder, relative to it, sorted.
QStringList filesUnder(const QString &folder);

struct ToolRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs program to its end, for at most timeoutMs, in workingDirectory when
// one is given; killed if it runs longer.
ToolRun runTool(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
                const QString &workingDirectory = QString(),
                const QStringList &extraEnvironment = {});

} // namespace installtree

#endif // INSTALLTREE_H
