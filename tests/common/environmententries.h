#ifndef ENVIRONMENTENTRIES_H
#define ENVIRONMENTENTRIES_H

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>

#include <sys/types.h>
#include <unistd.h>

// The environment for a child process, written as a list: "NAME=value" sets
// NAME, a bare "NAME" removes it from what the child inherits.
inline QProcessEnvironment withEntries(QProcessEnvironment environment, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            environment.remove(entry);
        else
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    return environment;
}

// Every other process whose environment holds the entry ("NAME=value"), by
// its /proc entry: what a test started with a mark of its own in the
// environment, and what those started in turn.
inline QList<pid_t> processesWithEntry(const QByteArray &entry)
{
    QList<pid_t> found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = pid_t(name.toInt(&isPid));
        if (!isPid || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(name));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry))
            found.append(pid);
    }
    return found;
}

#endif // ENVIRONMENTENTRIES_H
