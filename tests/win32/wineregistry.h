#ifndef WINEREGISTRY_H
#define WINEREGISTRY_H

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The wine prefix's registry, through wine's own reg, as an administrator's
// scripts would read and change it. Each waits at most a minute.

struct RegistryQuery
{
    int exitCode = -1;
    QString text;
    QMap<QString, QPair<QString, QString>> values;   // name: type, data
};

// reg query of key in the 64-bit or the 32-bit view ("64", "32").
RegistryQuery queryKey(const QString &key, const QString &displayName, const QString &view);

// reg with the given arguments, its exit code, or -1 when it hangs.
int reg(const QStringList &arguments, const QString &displayName);

// The keys of "Apps & features" (64-bit view) whose DisplayName is Blobmere.
int blobmereEntries(const QString &displayName);

#endif // WINEREGISTRY_H
