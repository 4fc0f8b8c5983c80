// The Windows build of the saver, Blobmere.scr, run under wine on a private X
// server in all three modes, as Windows' screen-saver host starts it: pixels
// are read from the X server and input is real X input through XTest.

#include "common/builtpath.h"
#include "winetest.h"

#include "common/xsession.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include <QtTest>

namespace {

const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);
const QString previewHost = builtPath(BLOBMERE_PREVIEWHOST);
const QString dialogProbe = builtPath(BLOBMERE_DIALOGPROBE);
// Wine names a program's X windows after its executable, in lower case.
const QString saverClass = QStringLiteral("blobmere.scr");

QString outputPath(const QString &name)
{
    return QDir::current().absoluteFilePath(name);
}

QList<XWindow> saverWindows(XSession &x)
{
    return x.topLevelWindows(saverClass);
}

bool waitForWindowTitled(XSession &x, const QString &title, XWindow *found, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const XWindow &window : saverWindows(x)) {
            if (window.title == title) {
                *found = window;
                return true;
            }
        }
        QTest::qWait(100);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

// Whether the area shows a dialog drawn as a user reads it: mostly its light
// face, with some dark text on it; not yet drawn, it is one flat colour.
bool drawnAsDialog(const QImage &area)
{
    qint64 light = 0, dark = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const int gray = qGray(area.pixel(x, y));
            light += gray > 160;
            dark += gray < 96;
        }
    }
    const qint64 all = qint64(area.width()) * area.height();
    return all > 0 && light * 2 > all && dark * 500 > all;
}

QRect parseRect(const QStringList &words, int first)
{
    return QRect(words.value(first).toInt(), words.value(first + 1).toInt(),
                 words.value(first + 2).toInt(), words.value(first + 3).toInt());
}

} // namespace

class TestWineSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showMode_data();
    void showMode();
    void previewInTheHostsArea();
    void previewWithoutAHost_data();
    void previewWithoutAHost();
    void configureMode_data();
    void configureMode();
    void aboutComesAndGoes();

private:
    void clickAt(const XWindow &window, const QPoint &point);

    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    QRect screen;
    // Where the dialogs put things, learnt from the Windows build itself.
    QSize settingsSize, aboutSize;
    QPoint settingsOk, settingsAbout, aboutOk;
    QRect settingsPreview;
};

void TestWineSaver::initTestCase()
{
    QVERIFY2(QFileInfo::exists(windowsSaver), qPrintable(windowsSaver + " is missing: run tools/build-windows.sh"));
    // Tall enough that the settings dialog keeps its own height: Qt holds a
    // window it sizes to two thirds of the screen (320 pixels of 480).
    screen = QRect(0, 0, 800, 600);
    server.reset(new VirtualDisplay({ screen.size() }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    xprobe::setAutoRepeat(*x, false);
    restartWineServer();

    WineRun probe(dialogProbe, {}, server->name());
    QString font;
    for (;;) {
        const QStringList words = probe.readLine(60000).split(QLatin1Char(' '));
        if (words.first() == QLatin1String("font")) {
            font = words.mid(1).join(QLatin1Char(' '));
        } else if (words.first() == QLatin1String("settings")) {
            settingsSize = QSize(words.value(1).toInt(), words.value(2).toInt());
            settingsOk = QPoint(words.value(3).toInt(), words.value(4).toInt());
            settingsAbout = QPoint(words.value(5).toInt(), words.value(6).toInt());
            settingsPreview = parseRect(words, 7);
        } else if (words.first() == QLatin1String("about")) {
            aboutSize = QSize(words.value(1).toInt(), words.value(2).toInt());
            aboutOk = QPoint(words.value(3).toInt(), words.value(4).toInt());
        } else {
            break;
        }
    }
    QVERIFY(probe.waitForExit(30000));
    QCOMPARE(probe.exitCode(), 0);
    QVERIFY2(!settingsSize.isEmpty() && !aboutSize.isEmpty(), "the dialog probe printed no layout");

    // The probe only says where to click. The sizes the dialogs must have
    // are written down for the font Qt resolves its application font to in
    // this wine prefix (Classic Console, 8 points) at Windows' 96 dpi: the
    // settings dialog holds the live preview at three inches by two
    // (288x192) with its texts and buttons around it. Written down, not
    // asked of the dialogs, so that a layout gone wrong shows.
    QCOMPARE(font, QStringLiteral("96 8 Classic Console"));
    QCOMPARE(settingsSize, QSize(330, 322));
    QCOMPARE(aboutSize, QSize(373, 163));
    QCOMPARE(settingsPreview.size(), QSize(288, 192));
}

void TestWineSaver::cleanupTestCase()
{
    restartWineServer();
}

void TestWineSaver::clickAt(const XWindow &window, const QPoint &point)
{
    const QPoint onScreen = window.geometry.topLeft() + point;
    x->moveMouse(0, onScreen.x(), onScreen.y());
    x->pressButton(1);
    x->releaseButton(1);
}

void TestWineSaver::showMode_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("ends");
    QTest::newRow("key press") << "key" << true;
    QTest::newRow("mouse button") << "button" << true;
    QTest::newRow("twelve moves") << "moves 12" << true;
    QTest::newRow("eleven moves") << "moves 11" << false;
}

// Full screen, the scene on it, and the end on the first key or button or
// on the twelfth move of the mouse.
void TestWineSaver::showMode()
{
    QFETCH(QString, action);
    QFETCH(bool, ends);

    QTemporaryDir folder;
    const QString tracePath = folder.filePath(QStringLiteral("trace"));
    WineRun saver(windowsSaver, { QStringLiteral("/s") }, server->name(),
                  { QStringLiteral("BLOBMERE_TRACE=Z:") + tracePath });
    const QString shot = QStringLiteral("wine-show-%1.png").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    QVERIFY(waitForScene(*x, screen, shot));
    const QList<XWindow> windows = saverWindows(*x);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().geometry, screen);

    if (action == QLatin1String("key")) {
        x->tapKey("a");
    } else if (action == QLatin1String("button")) {
        x->pressButton(1);
        x->releaseButton(1);
    } else {
        const int moves = action.section(QLatin1Char(' '), 1).toInt();
        for (int i = 0; i < moves; ++i) {
            // One event each: the next move only once the saver has taken
            // this one in, so that wine, which merges the moves that wait
            // for it on a busy machine, and Qt cannot make two of them one.
            const int taken = marksIn(tracePath, "move");
            x->moveMouse(0, 20 + 17 * i, 30 + 13 * i);
            QVERIFY2(QTest::qWaitFor([&] { return marksIn(tracePath, "move") > taken; }, 10000),
                     qPrintable(QStringLiteral("move %1 did not reach the saver").arg(i + 1)));
        }
    }
    if (ends) {
        QVERIFY2(saver.waitForExit(30000), "the saver is still running");
        QCOMPARE(saver.exitCode(), 0);
        return;
    }
    // Three seconds in which eleven moves must not end it; cut short only
    // should it end.
    static_cast<void>(QTest::qWaitFor([&saver] { return !saver.isRunning(); }, 3000));
    QVERIFY2(saver.isRunning(), "the saver ended before the twelfth move");
    x->moveMouse(0, 400, 300);
    QVERIFY2(saver.waitForExit(30000), "the twelfth move did not end the saver");
    QCOMPARE(saver.exitCode(), 0);
}

// The host's preview area holds the saver's window at its size, a true
// child of the area (GetParent names it; WS_CHILD, not WS_POPUP), drawing
// the scene; when the area goes, the saver ends with code 0.
//
// Wine shows no window of one process inside another's: a plain GDI child
// window painted by a second process stays as blank there as the saver's.
// So the scene is read from the saver's own OpenGL drawable, the X window of
// the area's size that wine keeps for it off the screen, and the screen
// shot only records what wine shows.
void TestWineSaver::previewInTheHostsArea()
{
    WineRun host(previewHost, { windowsSaver }, server->name());
    const QStringList area = host.readLine(60000).split(QLatin1Char(' '));
    QCOMPARE(area.first(), QStringLiteral("area"));
    const QRect areaRect = parseRect(area, 1);

    QStringList child;
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(500);
        host.write("report\n");
        child = host.readLine(10000).split(QLatin1Char(' '));
    } while ((child.first() != QLatin1String("child") || parseRect(child, 1) != areaRect)
             && clock.elapsed() < 60000);
    QCOMPARE(child.first(), QStringLiteral("child"));
    QCOMPARE(parseRect(child, 1), areaRect);
    QCOMPARE(child.value(5), QStringLiteral("area"));        // GetParent
    QCOMPARE(child.value(6), QStringLiteral("WS_CHILD"));    // and no WS_POPUP

    bool drawn = false;
    QImage drawable;
    QString why;
    for (clock.restart(); !drawn && clock.elapsed() < 60000; QTest::qWait(500)) {
        for (unsigned long window : windowsOfSize(*x, areaRect.size())) {
            drawable = x->windowImage(window);
            if (scenepixels::looksLikeScene(drawable, scenepixels::noBackground, &why)) {
                drawn = true;
                break;
            }
        }
    }
    drawable.save(outputPath(QStringLiteral("wine-preview-drawable.png")));
    xprobe::grab(*x, 0, screen).save(outputPath(QStringLiteral("wine-preview-screen.png")));
    QVERIFY2(drawn, qPrintable(QStringLiteral("no scene in a window of the area's size: ") + why));

    host.write("destroy\n");
    const QStringList ended = host.readLine(30000).split(QLatin1Char(' '));
    QCOMPARE(ended.value(0), QStringLiteral("exit"));
    QCOMPARE(ended.value(1), QStringLiteral("0"));
    QVERIFY2(ended.value(2).toInt() < 5000, qPrintable(QStringLiteral("ended %1 ms after the host's area").arg(ended.value(2))));
    QVERIFY(host.waitForExit(30000));
}

void TestWineSaver::previewWithoutAHost_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no handle") << QStringList{ QStringLiteral("/p") };
    QTest::newRow("text") << QStringList{ QStringLiteral("/p"), QStringLiteral("preview") };
    QTest::newRow("zero") << QStringList{ QStringLiteral("/p"), QStringLiteral("0") };
    QTest::newRow("no such window") << QStringList{ QStringLiteral("/p"), QStringLiteral("1234567") };
    QTest::newRow("host gone before the start") << QStringList{ QStringLiteral("--stale") };
}

// A preview with nothing to live in ends at once with code 2: never a hang,
// never a window of its own.
void TestWineSaver::previewWithoutAHost()
{
    QFETCH(QStringList, arguments);
    if (arguments.first() == QLatin1String("--stale")) {
        WineRun host(previewHost, { windowsSaver, QStringLiteral("--stale") }, server->name());
        QCOMPARE(host.readLine(60000).section(QLatin1Char(' '), 0, 0), QStringLiteral("area"));
        const QStringList ended = host.readLine(60000).split(QLatin1Char(' '));
        QCOMPARE(ended.value(0), QStringLiteral("exit"));
        QCOMPARE(ended.value(1), QStringLiteral("2"));
        QVERIFY(host.waitForExit(30000));
        return;
    }
    WineRun saver(windowsSaver, arguments, server->name());
    QVERIFY2(saver.waitForExit(30000), "the saver is still running");
    QCOMPARE(saver.exitCode(), 2);
    QVERIFY(saverWindows(*x).isEmpty());
}

void TestWineSaver::configureMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withOk");
    QTest::newRow("/c, OK") << QStringList{ QStringLiteral("/c") } << true;
    QTest::newRow("/c:HWND, Escape") << QStringList{ QStringLiteral("/c:1234") } << false;
    QTest::newRow("no argument, OK") << QStringList() << true;
}

// The settings dialog, the scene live in it, and the end with code 0 by its
// OK button or Escape.
void TestWineSaver::configureMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withOk);

    WineRun saver(windowsSaver, arguments, server->name());
    XWindow settings;
    QVERIFY(waitForWindowTitled(*x, QStringLiteral("Settings"), &settings));
    QCOMPARE(settings.geometry.size(), settingsSize);
    QVERIFY(waitForScene(*x, settingsPreview.translated(settings.geometry.topLeft()),
                         QStringLiteral("wine-settings-preview.png")));
    xprobe::grab(*x, 0, screen).save(outputPath(QStringLiteral("wine-settings.png")));

    if (withOk) {
        clickAt(settings, settingsOk);
    } else {
        clickAt(settings, QPoint(settingsSize.width() / 2, 8));
        x->tapKey("Escape");
    }
    QVERIFY2(saver.waitForExit(30000), "the saver is still running");
    QCOMPARE(saver.exitCode(), 0);
}

// About opens on top of the settings and closes again, by OK and by Escape,
// leaving the settings running.
void TestWineSaver::aboutComesAndGoes()
{
    WineRun saver(windowsSaver, {}, server->name());
    XWindow settings;
    QVERIFY(waitForWindowTitled(*x, QStringLiteral("Settings"), &settings));
    for (bool closeWithOk : { false, true }) {
        clickAt(settings, settingsAbout);
        XWindow about;
        QVERIFY(waitForWindowTitled(*x, QStringLiteral("About"), &about, 30000));
        QCOMPARE(about.geometry.size(), aboutSize);
        if (!closeWithOk) {
            // Drawn, for the picture.
            static_cast<void>(QTest::qWaitFor(
                [&] { return drawnAsDialog(xprobe::grab(*x, 0, about.geometry)); }, 1000));
            xprobe::grab(*x, 0, screen).save(outputPath(QStringLiteral("wine-about.png")));
            x->tapKey("Escape");
        } else {
            clickAt(about, aboutOk);
        }
        QElapsedTimer clock;
        clock.start();
        while (waitForWindowTitled(*x, QStringLiteral("About"), &about, 0) && clock.elapsed() < 30000)
            QTest::qWait(100);
        QVERIFY2(clock.elapsed() < 30000, "the About dialog did not close");
        QVERIFY(saver.isRunning());
    }
    x->tapKey("Escape");
    QVERIFY2(saver.waitForExit(30000), "the saver is still running");
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_MAIN(TestWineSaver)
#include "tst_winesaver.moc"
