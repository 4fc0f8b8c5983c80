// The language wine tells Windows programs, set through wineLanguage() from
// the usual locale of each language Blobmere is translated into: what the
// wine tests of the installer and of the saver's dialogs in those languages
// stand on. The rows run one after another in the test's one prefix, made
// in English: each shows the prefix following the language at the next
// start, the last one back to English after all the others.

#include "winetest.h"

#include <QtTest>

namespace {

const QString uiLanguage = QStringLiteral(BLOBMERE_UILANGUAGE);

} // namespace

class TestWineLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsProgramsSeeTheLanguage_data();
    void windowsProgramsSeeTheLanguage();
};

void TestWineLanguage::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("WINEPREFIX"));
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

QTEST_GUILESS_MAIN(TestWineLanguage)
#include "tst_winelanguage.moc"
