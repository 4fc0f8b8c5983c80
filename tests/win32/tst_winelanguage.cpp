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

#include "common/builtpath.h"
#include "winetest.h"

#include "common/xsession.h"
#include "translations/shippedlanguages.h"

#include <QtTest>

namespace {

const QString uiLanguage = builtPath(BLOBMERE_UILANGUAGE);
const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);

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
    for (const ShippedLanguage &shipped : shippedLanguages())
        QTest::newRow(shipped.row) << shipped.localeName() << QString::fromLatin1(shipped.locale).replace('_', '-');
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
    for (const ShippedLanguage &shipped : shippedLanguages())
        QTest::newRow(shipped.row) << shipped.localeName() << shipped.settingsTitle();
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
