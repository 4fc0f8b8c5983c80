// The Windows build of the saver in preview mode, under wine, in the area of
// a stand-in for Screen Saver Settings (previewhost.exe) whose window is
// minimised or hidden and then brought back, as a user does with the
// settings while the preview runs in them. Windows tells the saver's window
// nothing of it: the saver has to notice by itself.
//
// What the saver does is read from outside it: the frames it draws from its
// trace file (BLOBMERE_TRACE), its CPU time from /proc.

#include "common/builtpath.h"
#include "winetest.h"

#include "common/cputime.h"
#include "common/xsession.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);
const QString previewHost = builtPath(BLOBMERE_PREVIEWHOST);
// How long the saver's cost is measured in each state: long enough that the
// clock ticks of a shared machine's other work do not decide the comparison.
const int spanMs = 8000;

// The ticks pid uses over the next span, and the frames it draws meanwhile.
struct Span
{
    qint64 ticks = 0;
    int frames = 0;
};

Span measure(qint64 pid, const QString &tracePath)
{
    const double from = wallNow();
    Span span;
    span.ticks = cputime::ticksOver(pid, spanMs);
    span.frames = framesBetween(framesIn(tracePath), from, wallNow()).size();
    return span;
}

} // namespace

class TestWinePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void restsWhileTheHostIsOutOfSight_data();
    void restsWhileTheHostIsOutOfSight();

private:
    QScopedPointer<VirtualDisplay> server;
};

void TestWinePreview::initTestCase()
{
    QVERIFY2(QFileInfo::exists(windowsSaver), qPrintable(windowsSaver + " is missing: run tools/build-windows.sh"));
    QVERIFY(QFileInfo::exists(previewHost));
    server.reset(new VirtualDisplay({ QSize(640, 480) }));
    QVERIFY(server->isRunning());
    restartWineServer();
}

void TestWinePreview::cleanupTestCase()
{
    restartWineServer();
}

void TestWinePreview::restsWhileTheHostIsOutOfSight_data()
{
    // away and back: the host's commands that take its top-level window out
    // of sight and bring it back; awayState: what the host then says of it.
    QTest::addColumn<QByteArray>("away");
    QTest::addColumn<QString>("awayState");
    QTest::addColumn<QByteArray>("back");
    QTest::newRow("minimised, then restored") << QByteArray("minimise") << "top minimised" << QByteArray("restore");
    QTest::newRow("hidden, then shown") << QByteArray("hide") << "top hidden" << QByteArray("show");
}

// The preview draws while the settings are in sight; with their window
// minimised or hidden it draws no frame and uses under 2% of the CPU time it
// used shown, over a span of the same length; brought back, it draws again
// at a cost like the first. Closing the settings ends it with code 0.
void TestWinePreview::restsWhileTheHostIsOutOfSight()
{
    QFETCH(QByteArray, away);
    QFETCH(QString, awayState);
    QFETCH(QByteArray, back);

    QTemporaryDir folder;
    const QString tracePath = folder.filePath(QStringLiteral("trace"));
    const QString traceSetting = QStringLiteral("BLOBMERE_TRACE=Z:") + tracePath;
    WineRun host(previewHost, { windowsSaver }, server->name(), { traceSetting });
    QCOMPARE(host.readLine(60000).section(QLatin1Char(' '), 0, 0), QStringLiteral("area"));
    QVERIFY2(QTest::qWaitFor([&] { return framesIn(tracePath).size() >= 10; }, 60000),
             "the preview drew no frames");
    const qint64 pid = saverProcessId(traceSetting);
    QVERIFY(pid > 0);

    const Span shown = measure(pid, tracePath);
    QVERIFY2(shown.ticks > 50, qPrintable(QStringLiteral("%1 ticks shown").arg(shown.ticks)));

    host.write(away + '\n');
    QCOMPARE(host.readLine(10000), awayState);
    // A frame already under way may still finish.
    cputime::waitForRest(pid, 2000);
    const Span outOfSight = measure(pid, tracePath);

    host.write(back + '\n');
    QCOMPARE(host.readLine(10000), QStringLiteral("top shown"));
    const double backAt = wallNow();
    const bool drawsAgain = QTest::qWaitFor(
        [&] { return !framesBetween(framesIn(tracePath), backAt, wallNow()).isEmpty(); }, 10000);
    const Span restored = drawsAgain ? measure(pid, tracePath) : Span();

    qInfo("CPU ticks in %d s: %lld shown, %lld %s, %lld back in sight; frames: %d, %d, %d", spanMs / 1000,
          shown.ticks, outOfSight.ticks, qPrintable(awayState.section(QLatin1Char(' '), 1)), restored.ticks,
          shown.frames, outOfSight.frames, restored.frames);
    QVERIFY2(outOfSight.frames == 0, "it draws in a host no one sees");
    QVERIFY2(outOfSight.ticks * 50 < shown.ticks, "it spends time out of sight");
    QVERIFY2(drawsAgain, "no frame once the host is back in sight");
    QVERIFY2(restored.ticks * 4 > shown.ticks, "back in sight, it draws at a fraction of its cost");

    host.write("destroy\n");
    QCOMPARE(host.readLine(30000).section(QLatin1Char(' '), 0, 1), QStringLiteral("exit 0"));
}

QTEST_MAIN(TestWinePreview)
#include "tst_winepreview.moc"
