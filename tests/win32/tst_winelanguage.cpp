// The Windows saver under wine, started in configure mode with the Unix
// locale of a language, which wine reports to Windows programs as the user's
// language: the settings dialog's title, read from the X server, is in that
// language, and English where none is shipped; Escape ends the run with 0.
// Wine takes the language from setlocale(), so the locale must exist on the
// machine (tools/setup.sh makes them).

#include "winetest.h"

#include "common/xsession.h"

#include <QProcess>
#include <QtTest>

namespace {

const QString windowsSaver = QStringLiteral(BLOBMERE_WINDOWS_SCR);

} // namespace

class TestWineLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsTitle_data();
    void settingsTitle();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    QStringList locales;
};

void TestWineLanguage::initTestCase()
{
    QVERIFY2(QFileInfo::exists(windowsSaver), qPrintable(windowsSaver + " is missing: run tools/build-windows.sh"));
    QProcess list;
    list.start(QStringLiteral("locale"), { QStringLiteral("-a") });
    QVERIFY(list.waitForFinished(10000));
    locales = QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

void TestWineLanguage::settingsTitle_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("German") << "de_DE" << "Einstellungen";
    QTest::newRow("Arabic") << "ar_EG" << "الإعدادات";
    QTest::newRow("Japanese") << "ja_JP" << "設定";
    QTest::newRow("Brazilian Portuguese") << "pt_BR" << "Configurações";
    QTest::newRow("English") << "C" << "Settings";
}

void TestWineLanguage::settingsTitle()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    const QString name = locale + QStringLiteral(".UTF-8");
    if (locale != QLatin1String("C")) {
        QVERIFY2(locales.contains(locale + QStringLiteral(".utf8")),
                 qPrintable(QStringLiteral("no locale %1 on this machine: run tools/setup.sh").arg(name)));
    }
    WineRun run(windowsSaver, { QStringLiteral("/c") }, server->name(),
                { QStringLiteral("LC_ALL=") + name, QStringLiteral("LANG=") + name, QStringLiteral("LANGUAGE") });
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
