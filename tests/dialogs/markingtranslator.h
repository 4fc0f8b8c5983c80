#ifndef MARKINGTRANSLATOR_H
#define MARKINGTRANSLATOR_H

#include <QHash>
#include <QSet>
#include <QString>
#include <QTranslator>

// Translates every text looked up under the dialogs' contexts ("QtSettings",
// "QtAbout") into the same text in «guillemets», and remembers which texts
// were looked up. Everything else stays untranslated.
class MarkingTranslator : public QTranslator
{
public:
    static QString mark(const QString &source)
    {
        return QStringLiteral("\u00ab") + source + QStringLiteral("\u00bb");
    }

    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        const QString contextName = QString::fromUtf8(context);
        if (contextName != QLatin1String("QtSettings") && contextName != QLatin1String("QtAbout"))
            return QString();
        const QString source = QString::fromUtf8(sourceText);
        lookedUp[contextName].insert(source);
        return mark(source);
    }

    bool isEmpty() const override { return false; }

    mutable QHash<QString, QSet<QString>> lookedUp;
};

#endif // MARKINGTRANSLATOR_H
