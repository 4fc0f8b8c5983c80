#include "dialogs/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString folder = QStringLiteral(":/translations");

} // namespace

Translations::Translations(const QLocale &locale)
{
    // The translator installed last is asked first: Blobmere's own texts
    // before Qt's.
    if (qtTexts.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(&qtTexts);
    if (ownTexts.load(locale, QStringLiteral("blobmere"), QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(&ownTexts);
        ownLanguage = QFileInfo(ownTexts.filePath()).completeBaseName().section(QLatin1Char('_'), 1);
    }
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&ownTexts);
    QCoreApplication::removeTranslator(&qtTexts);
}

QString countText(qint64 count, const QLocale &locale)
{
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return ungrouped.toString(count);
}

QString countText(qint64 count)
{
    return countText(count, QLocale::system());
}
