// The built saver, started in configure mode as a user's desktop starts it,
// takes its language from the environment as Linux programs do (LANGUAGE,
// then LC_ALL, LC_MESSAGES and LANG): the settings dialog's title, read from
// the X server, is in that language, and English where none is shipped.

#include "common/saverrun.h"
#include "common/xsession.h"
#include "translations/shippedlanguages.h"

#include <QtTest>

class TestSystemLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsTitle_data();
    void settingsTitle();

private:
    QScopedPointer<VirtualDisplay> display;
    QScopedPointer<XSession> x;
};

void TestSystemLanguage::initTestCase()
{
    display.reset(new VirtualDisplay);
    QVERIFY(display->isRunning());
    x.reset(new XSession(display->name()));
    QVERIFY(x->isOpen());
}

void TestSystemLanguage::settingsTitle_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("title");
    // Each language in its usual locale, as a desktop sets LANG.
    for (const ShippedLanguage &shipped : shippedLanguages()) {
        QTest::addRow("LANG %s", shipped.locale)
            << QStringList{ QStringLiteral("LANG=") + shipped.localeName() } << shipped.settingsTitle();
    }
    QTest::newRow("LC_ALL over LANG") << QStringList{ "LANG=de_DE.UTF-8", "LC_ALL=ko_KR.UTF-8" } << "설정";
    QTest::newRow("LANGUAGE's first shipped language")
        << QStringList{ "LANG=fr_FR.UTF-8", "LANGUAGE=sw:ja_JP:fr" } << "設定";
    QTest::newRow("LANG English") << QStringList{ "LANG=en_US.UTF-8" } << "Settings";
    QTest::newRow("LANG not shipped") << QStringList{ "LANG=sw_KE.UTF-8" } << "Settings";
    QTest::newRow("C") << QStringList{ "LANG=C.UTF-8" } << "Settings";
}

void TestSystemLanguage::settingsTitle()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, title);
    // Whatever the test runs with, only the row's variables speak.
    QStringList settings{ "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };
    settings << environment;
    SaverRun run({}, display->name(), settings);
    QString shown;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QList<XWindow> windows = x->topLevelWindows();
                     shown = windows.isEmpty() ? QString() : windows.first().title;
                     return !shown.isEmpty() || !run.isRunning();
                 },
                 30000),
             "no settings dialog");
    QCOMPARE(shown, title);
    QVERIFY(run.isRunning());
}

QTEST_MAIN(TestSystemLanguage)
#include "tst_systemlanguage.moc"
