#include "app/mode.h"
#include "common/builtpath.h"
#include "common/cputime.h"
#include "common/saverrun.h"
#include "common/xsession.h"
#include "common/xprobe.h"

#include <QtTest>

#include <X11/Xlib.h>

namespace {

const QRgb hostColour = qRgb(255, 0, 255);

QString handleOf(unsigned long window)
{
    return QString::number(window);
}

} // namespace

// Preview mode as a screen-saver host sees it: the saver lives in a window
// the host made, draws there, ignores input and goes when that window goes;
// without a usable window it ends at once. XScreenSaver's command lines
// (--root, --window-id) run the same preview and are tried here beside /p.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void embedsInTheHost_data();
    void embedsInTheHost();
    void embedsOnTheDisplayQtIsGiven();
    void inputEndsNothing();
    void drawsNothingWhileTheHostIsHidden_data();
    void drawsNothingWhileTheHostIsHidden();
    void endsWhenTheHostIsDestroyed_data();
    void endsWhenTheHostIsDestroyed();
    void runsFromAnXScreenSaverCommandLine();
    void noHostWindowEndsAtOnce_data();
    void noHostWindowEndsAtOnce();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
};

void TestPreviewWindow::initTestCase()
{
    server.reset(new VirtualDisplay({ QSize(480, 360) }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    xprobe::setAutoRepeat(*x, false);
}

void TestPreviewWindow::embedsInTheHost_data()
{
    QTest::addColumn<QString>("scale");    // QT_SCALE_FACTOR: the device pixel ratio
    QTest::addColumn<QRect>("host");
    QTest::addColumn<QSize>("window");     // the saver's window, in device pixels
    QTest::addColumn<bool>("animated");    // large enough to see the scene move

    QTest::newRow("preview area 152x112") << "1" << QRect(40, 30, 152, 112) << QSize(152, 112) << true;
    QTest::newRow("wide 300x90") << "1" << QRect(100, 200, 300, 90) << QSize(300, 90) << true;
    QTest::newRow("tiny 7x5") << "1" << QRect(5, 5, 7, 5) << QSize(7, 5) << false;

    // The host gives device pixels. Where no logical size meets them exactly
    // the window is a pixel larger, and the X server cuts it to the host.
    QTest::newRow("ratio 1.25, 320x240") << "1.25" << QRect(40, 30, 320, 240) << QSize(320, 240) << true;
    QTest::newRow("ratio 1.25, 151x101") << "1.25" << QRect(40, 30, 151, 101) << QSize(151, 101) << true;
    QTest::newRow("ratio 1.5, 300x200") << "1.5" << QRect(40, 30, 300, 200) << QSize(300, 200) << true;
    QTest::newRow("ratio 1.5, 301x91") << "1.5" << QRect(40, 30, 301, 91) << QSize(302, 92) << true;
    QTest::newRow("ratio 2, 152x112") << "2" << QRect(40, 30, 152, 112) << QSize(152, 112) << true;
    QTest::newRow("ratio 2, tiny 7x5") << "2" << QRect(5, 5, 7, 5) << QSize(8, 6) << false;
}

// The saver's window becomes the host's child at (0, 0), takes its size in
// device pixels, and the scene covers the host's area.
void TestPreviewWindow::embedsInTheHost()
{
    QFETCH(QString, scale);
    QFETCH(QRect, host);
    QFETCH(QSize, window);
    QFETCH(bool, animated);

    const unsigned long hostWindow = x->createWindow(host, 0, hostColour);
    SaverRun saver({ QStringLiteral("/p"), handleOf(hostWindow) }, server->name(),
                   { QStringLiteral("QT_SCALE_FACTOR=") + scale });
    const unsigned long child = xprobe::embeddedWindow(*x, hostWindow);
    QVERIFY(child);
    QCOMPARE(x->parentOf(child), hostWindow);
    QCOMPARE(x->geometryOf(child), QRect(QPoint(0, 0), window));

    QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(*x, 0, host), hostColour), 0.0, 10000);
    if (animated) {
        const QImage first = xprobe::grab(*x, 0, host);
        QTRY_VERIFY_WITH_TIMEOUT(xprobe::grab(*x, 0, host) != first, 5000);
    }
    QVERIFY(saver.isRunning());
    x->destroyWindow(hostWindow);
}

// Qt's -display argument names the host's display, DISPLAY another one: the
// saver's window lives in the host and draws there, and no window of the
// saver is mapped on either display's root, as a stray top-level would be.
void TestPreviewWindow::embedsOnTheDisplayQtIsGiven()
{
    VirtualDisplay elsewhere({ QSize(320, 240) });
    QVERIFY(elsewhere.isRunning());
    XSession elsewhereX(elsewhere.name());
    QVERIFY(elsewhereX.isOpen());
    const QRect host(40, 30, 160, 120);
    const unsigned long hostWindow = x->createWindow(host, 0, hostColour);
    xprobe::watchMaps(*x, 0);
    xprobe::watchMaps(elsewhereX, 0);

    // Qt 6 prints X errors only among the xcb platform's debug messages.
    SaverRun saver({ QStringLiteral("/p"), handleOf(hostWindow), QStringLiteral("-display"), server->name() },
                   elsewhere.name(), { QStringLiteral("QT_LOGGING_RULES=qt.qpa.xcb.debug=true") });
    const unsigned long child = xprobe::embeddedWindow(*x, hostWindow);
    QVERIFY2(child, saver.standardError().constData());
    QCOMPARE(x->geometryOf(child), QRect(QPoint(0, 0), host.size()));
    QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(*x, 0, host), hostColour), 0.0, 10000);
    QVERIFY(!xprobe::sawAMap(*x));
    QVERIFY(!xprobe::sawAMap(elsewhereX));
    // Until the host goes: then Qt's own requests to unmap and destroy the
    // window that went with it fail, which is no fault of the saver's.
    QVERIFY2(quiet(saver.standardError()), saver.standardError().constData());

    x->destroyWindow(hostWindow);
    QVERIFY(saver.waitForExit(10000));
    QCOMPARE(saver.exitCode(), 0);
}

void TestPreviewWindow::inputEndsNothing()
{
    const QRect host(40, 30, 200, 150);
    const unsigned long hostWindow = x->createWindow(host, 0, hostColour);
    SaverRun saver({ QStringLiteral("/p"), handleOf(hostWindow) }, server->name());
    const unsigned long child = xprobe::embeddedWindow(*x, hostWindow);
    QVERIFY(child);

    for (int i = 0; i < 14; ++i) {
        x->moveMouse(0, host.x() + 10 + 9 * i, host.y() + 10 + 7 * i);
        QVERIFY(x->ping(child));
    }
    for (const char *key : { "a", "Escape", "Shift_L", "space" })
        x->tapKey(key);
    for (unsigned button : { 1u, 2u, 3u, 4u }) {
        x->pressButton(button);
        x->releaseButton(button);
    }
    QVERIFY(x->ping(child));
    QVERIFY(x->ping(child));
    QVERIFY(saver.isRunning());
    x->destroyWindow(hostWindow);
}

void TestPreviewWindow::drawsNothingWhileTheHostIsHidden_data()
{
    QTest::addColumn<bool>("hideTheTopLevel");
    QTest::newRow("the preview area unmapped") << false;
    QTest::newRow("the window it sits in unmapped, as when minimised") << true;
}

// A host that hides its preview area (another page of its dialog shown, or
// the whole dialog minimised) unmaps it or the window it sits in, and the
// saver's window in it can no longer be seen: no frames, next to no CPU
// time, until the area is in sight again and the scene moves there once more.
void TestPreviewWindow::drawsNothingWhileTheHostIsHidden()
{
    QFETCH(bool, hideTheTopLevel);
    const unsigned long dialog = x->createWindow(QRect(0, 0, 400, 300), 0, qRgb(128, 128, 128));
    const QRect area(40, 30, 320, 240);
    Display *display = x->handle();
    const unsigned long hostWindow = XCreateSimpleWindow(display, dialog, area.x(), area.y(), area.width(),
                                                         area.height(), 0, 0, hostColour & 0xffffff);
    XMapWindow(display, hostWindow);
    x->sync();
    SaverRun saver({ QStringLiteral("/p"), handleOf(hostWindow) }, server->name());
    QVERIFY(xprobe::embeddedWindow(*x, hostWindow));
    QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(*x, 0, area), hostColour), 0.0, 10000);
    const qint64 pid = saver.process().processId();
    const qint64 ticksSeen = cputime::ticksOver(pid, 4000);

    const unsigned long hidden = hideTheTopLevel ? dialog : hostWindow;
    XUnmapWindow(display, hidden);
    x->sync();
    // A frame already under way may still finish.
    cputime::waitForRest(pid, 1000);
    const qint64 ticksHidden = cputime::ticksOver(pid, 4000);
    qInfo("CPU ticks in 4 s: %lld with the host shown, %lld with it hidden", ticksSeen, ticksHidden);
    QVERIFY2(ticksHidden * 50 < ticksSeen, "it keeps drawing in a host no one sees");

    XMapWindow(display, hidden);
    x->sync();
    QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(*x, 0, area), hostColour), 0.0, 10000);
    const QImage first = xprobe::grab(*x, 0, area);
    QTRY_VERIFY_WITH_TIMEOUT(xprobe::grab(*x, 0, area) != first, 5000);
    QVERIFY(saver.isRunning());
    x->destroyWindow(dialog);
    QVERIFY(saver.waitForExit(10000));
    QCOMPARE(saver.exitCode(), 0);
}

void TestPreviewWindow::endsWhenTheHostIsDestroyed_data()
{
    // HOST stands for the host window's id, HOSTHEX for it in hexadecimal.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("drawing");   // the scene is drawn and moving when the host goes

    QTest::newRow("/p HANDLE") << QStringList{ "/p", "HOST" } << QStringList() << true;
    QTest::newRow("--root, XSCREENSAVER_WINDOW")
        << QStringList{ "--root" } << QStringList{ "XSCREENSAVER_WINDOW=HOSTHEX" } << true;
    QTest::newRow("--window-id") << QStringList{ "--window-id", "HOSTHEX" } << QStringList() << true;
    // With no OpenGL there is nothing to draw, and the saver must not fall
    // over trying: it waits in the host's area and ends with the host.
    QTest::newRow("/p HANDLE without OpenGL")
        << QStringList{ "/p", "HOST" } << QStringList{ "QT_XCB_GL_INTEGRATION=none" } << false;
}

// While the saver runs in its host, the host goes: the run ends at the next
// timer tick with exit code 0, no X error kills it and nothing is printed.
void TestPreviewWindow::endsWhenTheHostIsDestroyed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, drawing);

    const QRect host(0, 0, 320, 240);
    const unsigned long hostWindow = x->createWindow(host, 0, hostColour);
    for (QStringList *list : { &arguments, &environment }) {
        list->replaceInStrings(QStringLiteral("HOSTHEX"), QStringLiteral("0x%1").arg(hostWindow, 0, 16));
        list->replaceInStrings(QStringLiteral("HOST"), handleOf(hostWindow));
    }
    SaverRun saver(arguments, server->name(), environment);
    if (drawing) {
        QVERIFY(xprobe::embeddedWindow(*x, hostWindow));
        QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(*x, 0, host), hostColour), 0.0, 10000);
        const QImage first = xprobe::grab(*x, 0, host);
        QTRY_VERIFY_WITH_TIMEOUT(xprobe::grab(*x, 0, host) != first, 5000);   // the scene moves
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!x->children(hostWindow).isEmpty(), 20000);
    }
    QVERIFY(saver.isRunning());

    QElapsedTimer clock;
    clock.start();
    x->destroyWindow(hostWindow);
    QVERIFY(saver.waitForExit(10000));
    qInfo("The run ended %lld ms after its host window was destroyed", clock.elapsed());
    QVERIFY(!saver.crashed());
    QCOMPARE(saver.exitCode(), 0);
    // Without OpenGL Qt says once that the render widget cannot be used.
    const QByteArray errors = saver.standardError();
    QVERIFY2(drawing ? errors.isEmpty() : quiet(errors), errors.constData());
}

// The line README gives for XScreenSaver's programs list, run the way
// XScreenSaver runs it: by /bin/sh, with the window in hexadecimal in
// XSCREENSAVER_WINDOW.
void TestPreviewWindow::runsFromAnXScreenSaverCommandLine()
{
    const unsigned long hostWindow = x->createWindow(QRect(0, 0, 160, 120), 0, hostColour);
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server->name());
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"),
                       QStringLiteral("0x%1").arg(hostWindow, 0, 16));
    environment.insert(QStringLiteral("PATH"),
                       QFileInfo(builtPath(BLOBMERE_EXE)).absolutePath() + QLatin1Char(':')
                           + environment.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/sh"),
                { QStringLiteral("-c"), QStringLiteral("exec Blobmere.scr /p $((XSCREENSAVER_WINDOW))") });
    QVERIFY(shell.waitForStarted(10000));

    const unsigned long child = xprobe::embeddedWindow(*x, hostWindow);
    shell.terminate();
    shell.waitForFinished(5000);
    if (shell.state() != QProcess::NotRunning) {
        shell.kill();
        shell.waitForFinished(5000);
    }
    x->destroyWindow(hostWindow);
    QVERIFY(child);
}

void TestPreviewWindow::noHostWindowEndsAtOnce_data()
{
    // GONE stands for the id of a window that was destroyed.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("xscreensaverWindow");   // "-": not set
    QTest::addColumn<QString>("complaint");            // the one line on standard error; empty: none

    // Windows' hosts read no standard error: /p says nothing.
    QTest::newRow("/p, no number") << QStringList{ "/p", "host" } << "-" << "";
    QTest::newRow("/p, zero") << QStringList{ "/p", "0" } << "-" << "";
    QTest::newRow("/p, negative") << QStringList{ "/p", "-1" } << "-" << "";
    QTest::newRow("/p, hexadecimal") << QStringList{ "/p", "0x200001" } << "-" << "";
    QTest::newRow("/p, destroyed window") << QStringList{ "/p", "GONEDEC" } << "-" << "";
    QTest::newRow("/p, no handle") << QStringList{ "/p" } << "-" << "";
    // XScreenSaver's hacks say in one line why they cannot run.
    QTest::newRow("--window-id without a value") << QStringList{ "--window-id" } << "-"
                                                 << "--window-id needs a window id";
    QTest::newRow("-window-id with a word") << QStringList{ "-window-id", "preview" } << "-"
                                            << "bad window id \"preview\"";
    QTest::newRow("--window-id zero") << QStringList{ "--window-id", "0" } << "-"
                                      << "bad window id \"0\"";
    QTest::newRow("--window-id negative") << QStringList{ "--window-id", "-5" } << "-"
                                          << "bad window id \"-5\"";
    QTest::newRow("--window-id of a destroyed window") << QStringList{ "--window-id", "GONE" }
                                                       << "-" << "no window GONE";
    QTest::newRow("--window-id of no window at all")
        << QStringList{ "--window-id", "0x7fffffff" } << "-" << "no window 0x7fffffff";
    QTest::newRow("--root with a word in XSCREENSAVER_WINDOW")
        << QStringList{ "--root" } << "screen" << "bad XSCREENSAVER_WINDOW \"screen\"";
    QTest::newRow("--root with a destroyed window") << QStringList{ "--root" } << "GONE"
                                                    << "no window GONE";
}

// With no window to live in the run ends within a few seconds, with code 2,
// without ever mapping a window anywhere.
void TestPreviewWindow::noHostWindowEndsAtOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, xscreensaverWindow);
    QFETCH(QString, complaint);

    const unsigned long gone = x->createWindow(QRect(0, 0, 50, 50));
    x->destroyWindow(gone);
    const QString goneHex = QStringLiteral("0x%1").arg(gone, 0, 16);
    arguments.replaceInStrings(QStringLiteral("GONEDEC"), handleOf(gone));
    arguments.replaceInStrings(QStringLiteral("GONE"), goneHex);
    xscreensaverWindow.replace(QLatin1String("GONE"), goneHex);
    complaint.replace(QLatin1String("GONE"), goneHex);
    const QString variable = xscreensaverWindow == QLatin1String("-")
        ? QStringLiteral("XSCREENSAVER_WINDOW")
        : QStringLiteral("XSCREENSAVER_WINDOW=") + xscreensaverWindow;

    xprobe::watchMaps(*x, 0);
    SaverRun saver(arguments, server->name(), { variable });
    QVERIFY(saver.waitForExit(10000));
    QVERIFY(!saver.crashed());
    QCOMPARE(saver.exitCode(), int(ExitNoHostWindow));
    QVERIFY(!xprobe::sawAMap(*x));

    const QString errors = QString::fromLocal8Bit(saver.standardError());
    if (complaint.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    } else {
        QCOMPARE(errors.count(QLatin1Char('\n')), 1);
        QVERIFY2(errors.endsWith(QLatin1Char('\n')), qPrintable(errors));
        QCOMPARE(errors.trimmed(), QFileInfo(builtPath(BLOBMERE_EXE)).fileName()
                     + QStringLiteral(": ") + complaint);
    }
}

QTEST_GUILESS_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
