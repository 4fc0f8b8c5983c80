#include "dialogs/builddate.h"

#include "dialogs/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <limits>

QDate parseBuildDate(const QString &compileDate)
{
    static const QPair<const char *, int> months[] = {
        { "Jan", 1 }, { "Feb", 2 }, { "Mar", 3 }, { "Apr", 4 },
        { "May", 5 }, { "Jun", 6 }, { "Jul", 7 }, { "Aug", 8 },
        { "Sep", 9 }, { "Oct", 10 }, { "Nov", 11 }, { "Dec", 12 },
    };
    QMap<QString, int> monthTable;
    for (const auto &month : months)
        monthTable.insert(QString::fromLatin1(month.first), month.second);

    // "Oct  1 2020": the blank that pads the day leaves an empty piece.
    QStringList pieces = compileDate.split(QStringLiteral(" "), Qt::KeepEmptyParts, Qt::CaseSensitive);
    pieces.removeAll(QString());
    if (pieces.size() < 3)
        return QDate();

    const int day = pieces.at(1).toInt(nullptr, 10);
    const int month = monthTable.value(pieces.at(0));
    const int year = pieces.at(2).toInt(nullptr, 10);
    return QDate(year, month, day);
}

QDate buildDate()
{
    return parseBuildDate(QStringLiteral(__DATE__));
}

QString buildDateLine(const QDate &built, const QDate &today)
{
    const qint64 days = built.daysTo(today);
    // The weekday and month in the system's language, as the user reads them.
    // (QDate::toString would give them in the system's language with Qt 5
    // and always in English with Qt 6.)
    const QString dateText = QLocale::system().toString(built, QStringLiteral("dddd, d MMMM yyyy"));
    if (days == 0)
        return QCoreApplication::translate("QtSettings", "Built today, %1").arg(dateText);
    if (days == 1)
        return QCoreApplication::translate("QtSettings", "Built yesterday, %1").arg(dateText);
    // The count chooses the language's plural form by its size: a clock set
    // before the build counts back in the same forms as one after it counts
    // on.
    const int formCount = int(qMin<qint64>(qAbs(days), std::numeric_limits<int>::max()));
    return QCoreApplication::translate("QtSettings", "Built on %1, %2 days ago", nullptr, formCount)
        .arg(dateText, countText(days));
}
