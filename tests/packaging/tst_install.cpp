#include "common/saverrun.h"
#include "common/xsession.h"
#include "dialogs/qtabout.h"
#include "installedrun.h"
#include "installtree.h"
#include "common/xprobe.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Credit
{
    QString href;
    QString text;
};

// The links the About dialog credits: the publication and the shader.
QList<Credit> aboutCredits()
{
    QtAbout about(nullptr);
    const QRegularExpression link(QStringLiteral("<a href=\"([^\"]+)\">([^<]+)</a>"));
    QList<Credit> credits;
    for (const QLabel *label : about.findChildren<QLabel *>()) {
        const QRegularExpressionMatch match = link.match(label->text());
        if (match.hasMatch())
            credits.append({ match.captured(1), match.captured(2) });
    }
    return credits;
}

// A description file as XScreenSaver's settings read it.
struct HackDescription
{
    QString error;
    QXmlStreamAttributes screensaver;
    QStringList commandArguments;    // arg of each <command>
    QString description;
};

HackDescription readDescription(const QString &path)
{
    HackDescription result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    QXmlStreamReader xml(&file);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1 && xml.name() == QLatin1String("screensaver")) {
                result.screensaver = xml.attributes();
            } else if (depth == 1) {
                result.error = QStringLiteral("root element is <%1>").arg(xml.name().toString());
            } else if (depth == 2) {
                if (xml.name() == QLatin1String("command"))
                    result.commandArguments.append(xml.attributes().value(QLatin1String("arg")).toString());
                if (xml.name() == QLatin1String("_description"))
                    result.description = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.isEndElement())
                    --depth;   // readElementText stopped at the end tag
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    if (xml.hasError())
        result.error = xml.errorString();
    return result;
}

// The keys and values of a desktop entry's [Desktop Entry] group, as the
// desktop-entry format has them: UTF-8, one key=value a line, localized keys
// as Key[locale].
QHash<QString, QString> desktopEntry(const QString &path)
{
    QFile file(path);
    QHash<QString, QString> entry;
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            entry.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return entry;
}

} // namespace

// cmake --install puts the saver where XScreenSaver keeps its hacks, with its
// description, manual page and MATE theme, and nothing else; what is
// installed works.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsExactlyTheSaversFiles();
    void describesTheHackForXScreenSaver();
    void descriptionCreditsWhatTheAboutDialogCredits();
    void manualPageRendersWithoutWarnings();
    void describesTheThemeForMate();
    void describesTheThemeInEachLanguage_data();
    void describesTheThemeInEachLanguage();
    void installedSaverRunsAsAHack_data();
    void installedSaverRunsAsAHack();
    void installedSaverIsCalledBlobmere();

private:
    QTemporaryDir stage;
    QString prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(stage.isValid());
    prefix = stage.path() + QStringLiteral("/usr");
    const QString error = installtree::installInto(prefix);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestInstall::holdsExactlyTheSaversFiles()
{
    QCOMPARE(installtree::filesUnder(stage.path()),
             QStringList(installtree::expectedFiles).replaceInStrings(QRegularExpression("^"),
                                                                      QStringLiteral("usr/")));
    for (const QString &file : installtree::expectedFiles) {
        const QFileInfo info(prefix + QLatin1Char('/') + file);
        QCOMPARE(info.isExecutable(), file == installtree::saverPath);
        QVERIFY2(info.permission(QFile::ReadOther), qPrintable(file));
    }
}

void TestInstall::describesTheHackForXScreenSaver()
{
    const HackDescription hack =
        readDescription(prefix + QStringLiteral("/share/xscreensaver/config/blobmere.xml"));
    QVERIFY2(hack.error.isEmpty(), qPrintable(hack.error));
    QCOMPARE(hack.screensaver.value(QLatin1String("_label")).toString(), QStringLiteral("Blobmere"));
    QVERIFY(!hack.description.trimmed().isEmpty());
    // XScreenSaver's settings run the installed program the description
    // names, with its command's arguments and the window to draw in.
    const QString program = hack.screensaver.value(QLatin1String("name")).toString();
    QCOMPARE(program, QFileInfo(installtree::saverPath).fileName());
    installedrun::run(prefix + QLatin1Char('/') + installtree::saverPath, hack.commandArguments,
                      { QStringLiteral("XSCREENSAVER_WINDOW=HOST") });
}

void TestInstall::descriptionCreditsWhatTheAboutDialogCredits()
{
    const QList<Credit> credits = aboutCredits();
    QCOMPARE(credits.size(), 2);
    const HackDescription hack =
        readDescription(prefix + QStringLiteral("/share/xscreensaver/config/blobmere.xml"));
    const QString description = hack.description.simplified();
    for (const Credit &credit : credits) {
        QVERIFY2(description.contains(credit.href), qPrintable(credit.href));
        // The publication by its title; the shader by its address.
        if (!credit.text.contains(QLatin1String("shader"), Qt::CaseInsensitive))
            QVERIFY2(description.contains(credit.text), qPrintable(credit.text));
    }
}

void TestInstall::manualPageRendersWithoutWarnings()
{
    const installtree::ToolRun man = installtree::runTool(
        QStringLiteral("man"),
        { QStringLiteral("--warnings"), QStringLiteral("-l"),
          prefix + QStringLiteral("/share/man/man6/blobmere.6") },
        60000, QString(), { QStringLiteral("MANWIDTH=80"), QStringLiteral("MANPAGER=cat"),
                            QStringLiteral("PAGER=cat"), QStringLiteral("LC_ALL=C.UTF-8") });
    QVERIFY(man.finished);
    QCOMPARE(man.exitCode, 0);
    QVERIFY2(man.errors.isEmpty(), man.errors.constData());
    const QString page = QString::fromUtf8(man.output);
    for (const char *needed : { "BLOBMERE(6)", "--root", "--window-id", "XSCREENSAVER_WINDOW",
                                "EXIT STATUS", "SIGTERM", "Blobmere.log",
                                "GL: \"Blobmere\" blobmere --root" })
        QVERIFY2(page.contains(QLatin1String(needed)), needed);
}

// MATE's screen saver lists a theme from a desktop entry in the Screensaver
// category and runs its Exec line with the window in XSCREENSAVER_WINDOW:
// the installed hack, by its full path under the prefix installed to.
void TestInstall::describesTheThemeForMate()
{
    const QString path = prefix + QStringLiteral("/share/applications/screensavers/blobmere.desktop");
    const installtree::ToolRun validate =
        installtree::runTool(QStringLiteral("desktop-file-validate"), { path });
    QVERIFY(validate.finished);
    QVERIFY2(validate.exitCode == 0, validate.output.constData());
    // Hints only: a screen-saver category is no main category of a menu.
    for (const QString &line : QString::fromUtf8(validate.output).split(QLatin1Char('\n'),
                                                                         Qt::SkipEmptyParts))
        QVERIFY2(line.contains(QLatin1String(": hint: ")), qPrintable(line));

    // The Exec line, run as MATE runs it, draws in the window MATE gives;
    // that MATE lists the theme at all is tried in tst_matescreensaver.
    QSettings entry(path, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Blobmere"));
    QStringList exec = entry.value(QStringLiteral("Exec")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(!exec.isEmpty());
    const QString program = exec.takeFirst();
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QCOMPARE(entry.value(QStringLiteral("TryExec")).toString(), program);
    installedrun::run(program, exec, { QStringLiteral("XSCREENSAVER_WINDOW=HOST") });
}

// MATE's theme list shows the comment in the user's language, for each of the
// languages Blobmere is translated into (desktop-entry locale names): a
// translation, not the English copied; the name stays Blobmere in all.
// describesTheThemeForMate validates the whole file.
void TestInstall::describesTheThemeInEachLanguage_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : { "ar", "cs", "de", "es", "fr", "he", "it", "ja", "ko", "nl", "pl", "pt_BR", "ru",
                                "tr", "uk", "zh_CN", "zh_TW" })
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TestInstall::describesTheThemeInEachLanguage()
{
    QFETCH(QString, locale);
    const QHash<QString, QString> entry =
        desktopEntry(prefix + QStringLiteral("/share/applications/screensavers/blobmere.desktop"));
    const QString comment = entry.value(QStringLiteral("Comment[%1]").arg(locale));
    QVERIFY2(!comment.isEmpty(), qPrintable(QStringLiteral("no Comment[%1]").arg(locale)));
    QVERIFY2(comment != entry.value(QStringLiteral("Comment")), "the English comment");
    QVERIFY(!entry.contains(QStringLiteral("Name[%1]").arg(locale)));
}

// The installed name runs as XScreenSaver runs it, on this test's display.
void TestInstall::installedSaverRunsAsAHack_data()
{
    installedrun::addRows();
}

void TestInstall::installedSaverRunsAsAHack()
{
    installedrun::check(prefix + QLatin1Char('/') + installtree::saverPath);
}

// Qt would name the application after the executable, blobmere here; the
// window class, like the dialog titles, says Blobmere.
void TestInstall::installedSaverIsCalledBlobmere()
{
    XSession x;
    QVERIFY(x.isOpen());
    SaverRun saver({}, QString(), {}, prefix + QLatin1Char('/') + installtree::saverPath);
    QTRY_COMPARE_WITH_TIMEOUT(x.topLevelWindows(QStringLiteral("Blobmere")).size(), 1, 20000);
    QCOMPARE(x.topLevelWindows(QStringLiteral("Blobmere")).first().title, QStringLiteral("Settings"));
    QVERIFY(saver.isRunning());
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
