#ifndef TRANSLATIONS_H
#define TRANSLATIONS_H

#include <QString>
#include <QTranslator>

class QLocale;

// The dialogs in the user's language: the translation of Blobmere's own texts
// and of Qt's texts that the dialogs show (the OK button, the links' context
// menu), both compiled into the executable under :/translations. Installed
// for as long as the object lives; where no translation for the language is
// found, the texts stay as written. A language written right to left says so
// in Qt's translation, and Qt then lays every window out mirrored.
class Translations
{
public:
    explicit Translations(const QLocale &locale);
    ~Translations();

    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // The language of Blobmere's own translation in use ("de", "pt_BR"), or
    // an empty text when the texts stay as written.
    QString language() const { return ownLanguage; }

private:
    QTranslator qtTexts;
    QTranslator ownTexts;
    QString ownLanguage;
};

// A count as the user's language writes it (its digits, its minus sign), in
// one group however large: "1095 days", as a count reads, not "1,095".
QString countText(qint64 count, const QLocale &locale);
QString countText(qint64 count);

#endif // TRANSLATIONS_H
