#ifndef ENVIRONMENTENTRIES_H
#define ENVIRONMENTENTRIES_H

#include <QProcessEnvironment>
#include <QStringList>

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

#endif // ENVIRONMENTENTRIES_H
