// The settings and About dialogs in each shipped language, with the
// translations compiled into the executable: the translated words, Qt's own
// button text, the direction of the layout, every text drawn whole with a
// font that has its script, and nothing English left but the texts that are
// never translated (the program's name, the links, the credits). Run at 96
// and 144 dpi on Linux, and as a Windows program under wine.

#include "dialogs/builddate.h"
#include "dialogs/qtabout.h"
#include "dialogs/qtsettings.h"
#include "dialogs/translations.h"
#include "platform/qtcompat.h"

#include "dialogs/dialogprobe.h"
#include "translations/shippedlanguages.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// The dialogs' English texts, split at their placeholders: none of these
// pieces may be left in a translated dialog.
const QStringList englishPieces = {
    QStringLiteral("Settings"),        QStringLiteral("Built today"),    QStringLiteral("Built yesterday"),
    QStringLiteral("Built on"),        QStringLiteral("days ago"),       QStringLiteral("Running on"),
    QStringLiteral("using"),           QStringLiteral("threads."),       QStringLiteral("About"),
    QStringLiteral("OpenGL is not"),   QStringLiteral("I prefer to live"),
};

// Texts kept as they stand in every language: the program's name, the
// music link, the credits and the links of the About dialog.
bool keptAsItStands(const QString &text)
{
    return text.contains(QLatin1String("Blobmere")) || text.contains(QLatin1String("<a href="))
        || text.startsWith(QLatin1String("Written by ")) || text.startsWith(QLatin1Char('('));
}

// Every text a user reads in the dialog, its title first.
QStringList textsOf(const QWidget *dialog)
{
    QStringList texts{ dialog->windowTitle() };
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QGroupBox *box : dialog->findChildren<QGroupBox *>())
        texts << box->title();
    return texts;
}

QString plainText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The characters of text that the widget's font, with Qt's fallbacks, has
// no glyph for: they would be drawn as empty boxes.
QString missingGlyphs(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString missing;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (!run.glyphIndexes().contains(0))
            continue;
        missing += run.rawFont().familyName() + QStringLiteral(" (");
        for (const QChar c : text) {
            if (!run.rawFont().supportsCharacter(c))
                missing += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        missing += QStringLiteral(") ");
    }
    return missing;
}

// How wide the ink of a widget's drawing is, in pixels: the columns that
// differ from its top-left pixel, the background.
int inkWidth(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return right < left ? 0 : right - left + 1;
}

// Each text of the dialog has room for all of itself: every label as wide
// as its text needs and drawing as much ink as the same label drawn where
// nothing limits it, every button and group box at least as large as it
// asks to be, and every character with a glyph.
void verifyNothingClipped(QDialog *dialog)
{
    const QString name = QString::fromLatin1(dialog->metaObject()->className());
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY2(dialog->width() >= dialog->layout()->minimumSize().width()
                 && dialog->height() >= dialog->layout()->minimumSize().height(),
             qPrintable(name + QStringLiteral(" is smaller than its contents")));
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !label->isVisible())
            continue;
        const QString what = name + QStringLiteral(": \"") + plainText(label->text()) + QLatin1Char('"');
        QVERIFY2(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height(),
                 qPrintable(what + QStringLiteral(" has less room than it needs")));
        QLabel twin;
        twin.setFont(label->font());
        twin.setTextFormat(label->textFormat());
        twin.setText(label->text());
        twin.resize(twin.sizeHint() + QSize(40, 0));
        const int whole = inkWidth(&twin);
        QVERIFY2(whole > 0, qPrintable(what + QStringLiteral(" draws nothing")));
        // A pixel less where the text falls between pixels differently.
        QVERIFY2(inkWidth(label) >= whole - 1, qPrintable(what + QStringLiteral(" is drawn cut off")));
        const QString missing = missingGlyphs(plainText(label->text()), label->font());
        QVERIFY2(missing.isEmpty(), qPrintable(what + QStringLiteral(" lacks glyphs in ") + missing));
    }
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        const QString what = name + QStringLiteral(": button \"") + button->text() + QLatin1Char('"');
        QVERIFY2(button->width() >= button->sizeHint().width() && button->height() >= button->sizeHint().height(),
                 qPrintable(what + QStringLiteral(" has less room than it needs")));
        const QString missing = missingGlyphs(button->text(), button->font());
        QVERIFY2(missing.isEmpty(), qPrintable(what + QStringLiteral(" lacks glyphs in ") + missing));
    }
    for (QGroupBox *box : dialog->findChildren<QGroupBox *>()) {
        QVERIFY2(box->width() >= box->minimumSizeHint().width(),
                 qPrintable(name + QStringLiteral(": the group box's title has less room than it needs")));
    }
}

void verifyNoEnglish(const QWidget *dialog)
{
    for (const QString &text : textsOf(dialog)) {
        if (keptAsItStands(text))
            continue;
        for (const QString &piece : englishPieces) {
            QVERIFY2(!text.contains(piece), qPrintable(QStringLiteral("\"%1\" is left in English").arg(text)));
        }
    }
}

} // namespace

class TestDialogLanguages : public QObject
{
    Q_OBJECT

public:
    static void initMain() { qtcompat::useWholeScreenScaleFactors(); }

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();
    void pluralForms_data();
    void pluralForms();
    void unknownLanguageKeepsTheTexts_data();
    void unknownLanguageKeepsTheTexts();
    void countsInTheLocalesDigits_data();
    void countsInTheLocalesDigits();
};

void TestDialogLanguages::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Blobmere"));
    QWidget probe;
    qInfo("drawn at %d dpi", probe.logicalDpiY());
}

void TestDialogLanguages::dialogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<bool>("rightToLeft");

    for (const ShippedLanguage &shipped : shippedLanguages()) {
        QTest::newRow(shipped.row) << QString::fromLatin1(shipped.language) << shipped.settingsTitle()
                                   << QString::fromUtf8(shipped.about) << QString::fromUtf8(shipped.ok)
                                   << shipped.rightToLeft;
    }
}

void TestDialogLanguages::dialogs()
{
    QFETCH(QString, language);
    QFETCH(QString, settings);
    QFETCH(QString, about);
    QFETCH(QString, ok);
    QFETCH(bool, rightToLeft);

    {
        const Translations translations{ QLocale(language) };
        QCOMPARE(translations.language(), language);
        QCOMPARE(QGuiApplication::layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

        QtSettings settingsDialog(nullptr);
        settingsDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settingsDialog));
        QCOMPARE(settingsDialog.windowTitle(), settings);
        QCOMPARE(settingsDialog.layoutDirection(), QGuiApplication::layoutDirection());
        QCOMPARE(okButtonOf(&settingsDialog)->text(), ok);
        verifyNoEnglish(&settingsDialog);
        verifyNothingClipped(&settingsDialog);
        if (QTest::currentTestFailed())
            return;

        // Mirrored: the OK button and the About button change sides.
        const int okX = okButtonOf(&settingsDialog)->mapTo(&settingsDialog, QPoint()).x();
        const int aboutX = aboutButtonOf(&settingsDialog)->mapTo(&settingsDialog, QPoint()).x();
        QCOMPARE(okX > aboutX, rightToLeft);

        QtAbout aboutDialog(&settingsDialog);
        aboutDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aboutDialog));
        QCOMPARE(aboutDialog.windowTitle(), about);
        QCOMPARE(okButtonOf(&aboutDialog)->text(), ok);
        verifyNoEnglish(&aboutDialog);
        verifyNothingClipped(&aboutDialog);
    }
    // Gone again with the translation.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QtSettings english(nullptr);
    QCOMPARE(english.windowTitle(), QStringLiteral("Settings"));
}

void TestDialogLanguages::pluralForms_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("expected");

    // %1 stands for the date text, which follows the system's locale.
    QTest::newRow("Russian, 2") << "ru" << 2 << "Собрано %1, 2 дня назад";
    QTest::newRow("Russian, 5") << "ru" << 5 << "Собрано %1, 5 дней назад";
    QTest::newRow("Russian, 21") << "ru" << 21 << "Собрано %1, 21 день назад";
    QTest::newRow("Russian, 112") << "ru" << 112 << "Собрано %1, 112 дней назад";
    QTest::newRow("Russian, -1") << "ru" << -1 << "Собрано %1, -1 день назад";
    QTest::newRow("Russian, -3") << "ru" << -3 << "Собрано %1, -3 дня назад";
    QTest::newRow("Polish, 22") << "pl" << 22 << "Zbudowano %1, 22 dni temu";
    QTest::newRow("Czech, 3") << "cs" << 3 << "Sestaveno %1, před 3 dny";
    QTest::newRow("Czech, -1") << "cs" << -1 << "Sestaveno %1, před -1 dnem";
    QTest::newRow("German, -1") << "de" << -1 << "Erstellt am %1, vor -1 Tag";
    QTest::newRow("German, 2") << "de" << 2 << "Erstellt am %1, vor 2 Tagen";
    QTest::newRow("Arabic, 5") << "ar" << 5 << "بُني في %1، منذ 5 أيام";
    QTest::newRow("Arabic, 11") << "ar" << 11 << "بُني في %1، منذ 11 يومًا";
    QTest::newRow("Arabic, -11") << "ar" << -11 << "بُني في %1، منذ -11 يومًا";
    QTest::newRow("Japanese, 40") << "ja" << 40 << "ビルド日: %1（40 日前）";
}

// The build-date line's count in the language's plural form, chosen by the
// count's size, so that days before the build read as those after it.
void TestDialogLanguages::pluralForms()
{
    QFETCH(QString, language);
    QFETCH(int, days);
    QFETCH(QString, expected);
    const Translations translations{ QLocale(language) };
    const QDate built(2020, 10, 10);
    const QString dateText = QLocale::system().toString(built, QStringLiteral("dddd, d MMMM yyyy"));
    QCOMPARE(buildDateLine(built, built.addDays(days)), expected.arg(dateText));
}

void TestDialogLanguages::unknownLanguageKeepsTheTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("British English") << "en_GB";
    QTest::newRow("C") << "C";
    QTest::newRow("Swahili, not shipped") << "sw_KE";
}

// Where no translation is shipped the dialogs keep their texts, laid out
// left to right.
void TestDialogLanguages::unknownLanguageKeepsTheTexts()
{
    QFETCH(QString, locale);
    const Translations translations{ QLocale(locale) };
    QCOMPARE(translations.language(), QString());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QtSettings settings(nullptr);
    QCOMPARE(settings.windowTitle(), QStringLiteral("Settings"));
    QtAbout about(&settings);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
}

void TestDialogLanguages::countsInTheLocalesDigits_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English, no grouping") << "en_US" << qint64(1095) << "1095";
    QTest::newRow("English, negative") << "en_US" << qint64(-3) << "-3";
    QTest::newRow("German, no grouping") << "de_DE" << qint64(12345) << "12345";
    QTest::newRow("Arabic, Egypt: Arabic-Indic digits") << "ar_EG" << qint64(21)
                                                        << QString::fromUtf8("\u0662\u0661");
}

void TestDialogLanguages::countsInTheLocalesDigits()
{
    QFETCH(QString, locale);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(countText(count, QLocale(locale)), expected);
}

QTEST_MAIN(TestDialogLanguages)
#include "tst_dialoglanguages.moc"
