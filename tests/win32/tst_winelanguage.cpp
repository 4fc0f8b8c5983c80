// The language wine tells Windows programs, set through wineLanguage() from
// the usual locale of each language Blobmere is translated into, and the
// Windows saver's settings dialog in that language.
//
// The first table runs its rows one after another in the test's one prefix,
// made in English: each shows the prefix following the language at the next
// start, the last one back to English after all the others. The second
// starts the saver in configure mode, reads the settings dialog's title from
// the X server (English where no translation is shipped) and ends it with
// Escape.

#include "winetest.h"

#include "common/xsession.h"

#include <QtTest>

namespace {

const QString uiLanguage = QStringLiteral(BLOBMERE_UILANGUAGE);
const QString windowsSaver = QStringLiteral(BLOBMERE_WINDOWS_SCR);

} // namespace

class TestWineLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsProgramsSeeTheLanguage_data();
    void windowsProgramsSeeTheLanguage();
    void settingsInTheLanguage_data();
    void settingsInTheLanguage();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
};

void TestWineLanguage::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("WINEPREFIX"));
    QVERIFY2(QFileInfo::exists(windowsSaver), qPrintable(windowsSaver + " is missing: run tools/build-windows.sh"));
    server.reset(new VirtualDisplay({ QSize(1024, 768) }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    restartWineServer();
}

void TestWineLanguage::cleanupTestCase()
{
    restartWineServer();
}

void TestWineLanguage::windowsProgramsSeeTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("windowsName");
    QTest::newRow("English") << "C.UTF-8" << "en-US";
    QTest::newRow("Arabic") << "ar_EG.UTF-8" << "ar-EG";
    QTest::newRow("Czech") << "cs_CZ.UTF-8" << "cs-CZ";
    QTest::newRow("German") << "de_DE.UTF-8" << "de-DE";
    QTest::newRow("Spanish") << "es_ES.UTF-8" << "es-ES";
    QTest::newRow("French") << "fr_FR.UTF-8" << "fr-FR";
    QTest::newRow("Hebrew") << "he_IL.UTF-8" << "he-IL";
    QTest::newRow("Italian") << "it_IT.UTF-8" << "it-IT";
    QTest::newRow("Japanese") << "ja_JP.UTF-8" << "ja-JP";
    QTest::newRow("Korean") << "ko_KR.UTF-8" << "ko-KR";
    QTest::newRow("Dutch") << "nl_NL.UTF-8" << "nl-NL";
    QTest::newRow("Polish") << "pl_PL.UTF-8" << "pl-PL";
    QTest::newRow("Brazilian Portuguese") << "pt_BR.UTF-8" << "pt-BR";
    QTest::newRow("Russian") << "ru_RU.UTF-8" << "ru-RU";
    QTest::newRow("Turkish") << "tr_TR.UTF-8" << "tr-TR";
    QTest::newRow("Ukrainian") << "uk_UA.UTF-8" << "uk-UA";
    QTest::newRow("Simplified Chinese") << "zh_CN.UTF-8" << "zh-CN";
    QTest::newRow("Traditional Chinese") << "zh_TW.UTF-8" << "zh-TW";
    QTest::newRow("English again") << "C.UTF-8" << "en-US";
}

// The interface language, the first preferred one and the user's locale.
void TestWineLanguage::windowsProgramsSeeTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, windowsName);
    QVERIFY2(localeIsInstalled(locale), qPrintable(locale + " is not installed: run tools/setup.sh"));
    WineRun run(uiLanguage, {}, QString(), wineLanguage(locale));
    const QString line = run.readLine(60000);
    QVERIFY(run.waitForExit(30000));
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(line, QStringList({ windowsName, windowsName, windowsName }).join(QLatin1Char(' ')));
}

void TestWineLanguage::settingsInTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    const QList<QPair<const char *, const char *>> languages = {
        { "ar_EG", "الإعدادات" },   { "cs_CZ", "Nastavení" },     { "de_DE", "Einstellungen" },
        { "es_ES", "Configuración" }, { "fr_FR", "Paramètres" },    { "he_IL", "הגדרות" },
        { "it_IT", "Impostazioni" },  { "ja_JP", "設定" },            { "ko_KR", "설정" },
        { "nl_NL", "Instellingen" },  { "pl_PL", "Ustawienia" },    { "pt_BR", "Configurações" },
        { "ru_RU", "Настройки" },     { "tr_TR", "Ayarlar" },       { "uk_UA", "Налаштування" },
        { "zh_CN", "设置" },            { "zh_TW", "設定" },
    };
    for (const auto &language : languages)
        QTest::addRow("%s", language.first) << QStringLiteral("%1.UTF-8").arg(QLatin1String(language.first))
                                            << QString::fromUtf8(language.second);
    QTest::newRow("English") << "C.UTF-8" << "Settings";
}

void TestWineLanguage::settingsInTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QVERIFY2(localeIsInstalled(locale), qPrintable(locale + " is not installed: run tools/setup.sh"));
    WineRun run(windowsSaver, { QStringLiteral("/c") }, server->name(), wineLanguage(locale));
    QString shown;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QList<XWindow> windows = x->topLevelWindows(QStringLiteral("blobmere.scr"));
                     shown = windows.isEmpty() ? QString() : windows.first().title;
                     return !shown.isEmpty() || !run.isRunning();
                 },
                 60000),
             "no settings dialog");
    QCOMPARE(shown, title);
    QVERIFY2(pressInWindow(title, QStringLiteral("Escape"), server->name()), "Escape did not reach the dialog");
    QVERIFY(run.waitForExit(30000));
    QCOMPARE(run.exitCode(), 0);
}

QTEST_MAIN(TestWineLanguage)
#include "tst_winelanguage.moc"
