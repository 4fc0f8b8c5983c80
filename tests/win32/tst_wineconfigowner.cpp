// Configure mode under wine as Windows' Screen Saver Settings start it,
// "/c:HWND" with the handle of their window: confighost.exe stands in for
// them and reports what Windows would show. The settings dialog belongs to
// that window, as Windows' own savers' settings do: owned by it, the window
// taking no input while the dialog shows and taking it again once the
// dialog has closed, the dialog centred over it, and the run ending with 0.
// A handle that names no window gives the dialog the foreground window, if
// it is another program's, else none.

#include "common/builtpath.h"
#include "winetest.h"

#include "common/xsession.h"

#include <QtTest>

namespace {

const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);
const QString configHost = builtPath(BLOBMERE_CONFIGHOST);

QRect rectFrom(const QStringList &words, int first)
{
    return QRect(words.value(first).toInt(), words.value(first + 1).toInt(), words.value(first + 2).toInt(),
                 words.value(first + 3).toInt());
}

} // namespace

class TestWineConfigOwner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsBelongToTheirHost_data();
    void settingsBelongToTheirHost();

private:
    QScopedPointer<VirtualDisplay> server;
};

void TestWineConfigOwner::initTestCase()
{
    QVERIFY2(QFileInfo::exists(windowsSaver), qPrintable(windowsSaver + " is missing: run tools/build-windows.sh"));
    server.reset(new VirtualDisplay({ QSize(800, 600) }));
    QVERIFY(server->isRunning());
    restartWineServer();
}

void TestWineConfigOwner::cleanupTestCase()
{
    restartWineServer();
}

void TestWineConfigOwner::settingsBelongToTheirHost_data()
{
    QTest::addColumn<bool>("hostWindow");      // the host shows a window of its own, in the foreground
    QTest::addColumn<QString>("argument");     // {HOST}: its handle; {GONE}: a destroyed window's
    QTest::addColumn<QString>("owner");        // the dialog's: "host" or "none"
    QTest::addColumn<bool>("hostCloses");      // the host's window goes while the dialog shows

    QTest::newRow("/c:HWND") << true << "/c:{HOST}" << "host" << false;
    QTest::newRow("/C:HWND") << true << "/C:{HOST}" << "host" << false;
    QTest::newRow("/c:HWND, the host closes first") << true << "/c:{HOST}" << "host" << true;
    // No window named: the foreground window, the host's.
    QTest::newRow("/c") << true << "/c" << "host" << false;
    QTest::newRow("/c:") << true << "/c:" << "host" << false;
    QTest::newRow("/c:0") << true << "/c:0" << "host" << false;
    QTest::newRow("/c:text") << true << "/c:settings" << "host" << false;
    QTest::newRow("/c:number and text") << true << "/c:{HOST}x" << "host" << false;
    QTest::newRow("/c:negative") << true << "/c:-{HOST}" << "host" << false;
    QTest::newRow("/c:no such window") << true << "/c:1234567" << "host" << false;
    QTest::newRow("/c:a window that is gone") << true << "/c:{GONE}" << "host" << false;
    QTest::newRow("/c:beyond 32 bits") << true << "/c:99999999999" << "host" << false;
    // Nor a foreground window of another program's: none, as without a host.
    QTest::newRow("/c, no foreground window") << false << "/c" << "none" << false;
    QTest::newRow("/c:0, no foreground window") << false << "/c:0" << "none" << false;
    QTest::newRow("/c:a window that is gone, no foreground window") << false << "/c:{GONE}" << "none" << false;
}

void TestWineConfigOwner::settingsBelongToTheirHost()
{
    QFETCH(bool, hostWindow);
    QFETCH(QString, argument);
    QFETCH(QString, owner);
    QFETCH(bool, hostCloses);
    // No window of a row that failed half-way may stand in the foreground.
    restartWineServer();

    QStringList arguments = { windowsSaver, argument };
    if (!hostWindow)
        arguments.prepend(QStringLiteral("--no-window"));
    WineRun host(configHost, arguments, server->name());
    QRect hostRect;
    if (hostWindow) {
        const QStringList words = host.readLine(60000).split(QLatin1Char(' '));
        QCOMPARE(words.value(0), QStringLiteral("host"));
        hostRect = rectFrom(words, 1);
    }
    const QStringList dialog = host.readLine(90000).split(QLatin1Char(' '));
    QCOMPARE(dialog.value(0), QStringLiteral("dialog"));
    const QRect dialogRect = rectFrom(dialog, 1);
    QVERIFY2(!dialogRect.isEmpty(), qPrintable(dialog.join(QLatin1Char(' '))));
    QCOMPARE(dialog.value(5), owner);
    // The host takes no input while its dialog shows.
    QCOMPARE(dialog.value(6), QString(!hostWindow ? "-" : owner == QLatin1String("host") ? "0" : "1"));
    if (owner == QLatin1String("host")) {
        const QPoint offset = dialogRect.center() - hostRect.center();
        QVERIFY2(offset.manhattanLength() <= 60,
                 qPrintable(QStringLiteral("the dialog's centre lies (%1, %2) from the host's")
                                .arg(offset.x())
                                .arg(offset.y())));
    }

    if (hostCloses) {
        host.write("close\n");
    } else {
        QString why;
        QVERIFY2(pressInWindow(QStringLiteral("Settings"), QStringLiteral("Escape"), server->name(), &why),
                 qPrintable(why));
    }
    const QStringList ended = host.readLine(60000).split(QLatin1Char(' '));
    QCOMPARE(ended.value(0), QStringLiteral("exit"));
    QCOMPARE(ended.value(1), QStringLiteral("0"));
    // Once the dialog has gone, its host takes input again.
    QCOMPARE(ended.value(2), QString(!hostWindow || hostCloses ? "-" : "1"));
    QVERIFY(host.waitForExit(30000));
    QCOMPARE(host.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestWineConfigOwner)
#include "tst_wineconfigowner.moc"
