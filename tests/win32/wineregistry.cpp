/*
 * Runs wine's reg command as a child process and turns its exit code or printed text into results
 * for the tests. The two queries start a ChildProcess themselves, since they parse the whole of
 * standard output, which WineRun hands out only line by line; reg() needs just the exit code and
 * goes through WineRun. No state is kept between calls. An exit code or count of -1 stands for a
 * run that did not finish in time.
 */
#include "wineregistry.h"

#include "winetest.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

RegistryQuery queryKey(const QString &key, const QString &displayName, const QString &view)
{
    ChildProcess reg;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    reg.setProcessEnvironment(environment);
    reg.start(qEnvironmentVariable("WINE", QStringLiteral("wine")),
              { QStringLiteral("reg"), QStringLiteral("query"), key,
                QStringLiteral("/reg:") + view });
    RegistryQuery query;
    // On a time-out the query goes back as constructed: exitCode -1, no text and no values.
    if (!reg.waitForFinished(60000)) {
        reg.kill();
        reg.waitForFinished(5000);
        return query;
    }
    query.exitCode = reg.exitCode();
    query.text = QString::fromUtf8(reg.readAllStandardOutput()).remove(QLatin1Char('\r'));
    // "    DisplayName    REG_SZ    Blobmere"
    for (const QString &line : query.text.split(QLatin1Char('\n'))) {
        // Four spaces part the columns, so single spaces within a name or its data survive. The
        // example gives DisplayName, REG_SZ and Blobmere; a key's own line has no second column
        // starting with REG_ and is passed over. A value without data is stored with an empty
        // string.
        const QStringList columns = line.split(QStringLiteral("    "), Qt::SkipEmptyParts);
        if (columns.size() >= 2 && columns.at(1).startsWith(QLatin1String("REG_")))
            query.values.insert(columns.at(0),
                                { columns.at(1), columns.mid(2).join(QStringLiteral("    ")) });
    }
    return query;
}

int reg(const QStringList &arguments, const QString &displayName)
{
    WineRun run(QStringLiteral("reg"), arguments, displayName);
    return run.waitForExit(60000) ? run.exitCode() : -1;
}

int blobmereEntries(const QString &displayName)
{
    ChildProcess query;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    query.setProcessEnvironment(environment);
    query.start(qEnvironmentVariable("WINE", QStringLiteral("wine")),
                { QStringLiteral("reg"), QStringLiteral("query"),
                  QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
                  QStringLiteral("/s"),
                  QStringLiteral("/reg:64") });
    if (!query.waitForFinished(60000))
        return -1;
    int entries = 0;
    // The line end in the pattern keeps out longer names that merely begin with Blobmere.
    QRegularExpressionMatchIterator names =
        QRegularExpression(QStringLiteral("DisplayName +REG_SZ +Blobmere\\r?\\n"))
            .globalMatch(QString::fromUtf8(query.readAllStandardOutput()));
    for (; names.hasNext(); names.next())
        ++entries;
    return entries;
}
