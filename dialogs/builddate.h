#ifndef BUILDDATE_H
#define BUILDDATE_H

#include <QDate>
#include <QString>

// The date in the compiler's "Mmm dd yyyy" form (a day below 10 is padded with
// a blank). A text that is no such date gives an invalid QDate.
QDate parseBuildDate(const QString &compileDate);

// The day this program was built.
QDate buildDate();

// The settings dialog's first line: when the program was built and how many
// calendar days before today that was.
QString buildDateLine(const QDate &built, const QDate &today);

#endif // BUILDDATE_H
