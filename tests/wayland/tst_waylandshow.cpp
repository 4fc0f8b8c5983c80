#include "common/builtpath.h"
#include "common/saverrun.h"
#include "common/cputime.h"
#include "common/savertrace.h"
#include "common/scenepixels.h"

#include "swaysession.h"
#include "virtualpointer.h"
#include "wlpixels.h"
#include "common/xprobe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two outputs side by side.
const QList<QSize> outputs{ QSize(640, 360), QSize(640, 360) };

// Where the pointer rests when the saver starts: the middle of HEADLESS-1.
const QPoint restPoint(320, 180);
const QSize pointerArea(32, 32);

// True when each output that is on shows the scene in a window of its size,
// and no saver window is elsewhere; otherwise *why tells what is not so.
bool coversTheOutputs(const SwaySession &session, QString *why)
{
    const QList<QRect> on = session.outputsShowing();
    const QList<QRect> windows = session.saverWindows();
    if (on != windows) {
        *why = QStringLiteral("%1 outputs on, %2 saver windows, not in the same places")
                   .arg(on.size()).arg(windows.size());
        return false;
    }
    for (const QRect &rect : on) {
        const QImage pixels = session.grab(rect);
        if (!scenepixels::looksLikeScene(pixels, wlpixels::desktopGrey, why)) {
            // Named for the function and row, so that a later row's
            // picture does not take the place of the one that failed.
            QString name = QStringLiteral("outputs-%1-%2-%3.png")
                               .arg(QLatin1String(QTest::currentTestFunction()),
                                    QLatin1String(QTest::currentDataTag()))
                               .arg(rect.x());
            pixels.save(name.replace(QLatin1Char(' '), QLatin1Char('-')));
            return false;
        }
    }
    return true;
}

// What the compositor answers a client that asks for each output's power
// control, as an idle daemon does: "mode N" where it grants it, "failed"
// where another client holds it, one line an output.
QStringList powerControlAnswers(const SwaySession &session)
{
    QByteArray answers;
    const int exitCode = session.runClient(builtPath(BLOBMERE_OUTPUTPOWER), { QStringLiteral("5000") },
                                           &answers, 10000);
    if (exitCode != 0)
        return { QStringLiteral("blobmere-outputpower ended with %1").arg(exitCode) };
    return QString::fromUtf8(answers).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The saver's phase marks other than its frames: whether a key reached it
// and how far its end got.
QByteArray phasesOf(const QString &traceFile)
{
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("(no phase marks)");
    QByteArray phases;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty() && !line.endsWith(" frame") && !line.contains(" frame "))
            phases += line + '\n';
    }
    return phases;
}

// What a saver that ended by a signal left behind: its standard error and
// its phase marks, printed whole (a failure's message is cut short), with
// a line to fail with.
QByteArray crashReport(SaverRun &saver, const QString &traceFile)
{
    if (!saver.crashed())
        return QByteArray();
    qWarning("the saver crashed; its standard error:\n%s\nits phases:\n%s", saver.standardError().constData(),
             phasesOf(traceFile).constData());
    return "the saver crashed (its standard error and phases above)";
}

} // namespace

// Show mode on a Wayland compositor (a headless sway), as a
// Wayland session starts it: Qt picks its Wayland platform. One full-screen
// window per output with the scene, no pointer over it, and the end on a
// key, a click or the twelfth move, or when the compositor goes.
class TestWaylandShow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyOutputShowsTheScene();
    void leavesThePowerControlToOthers();
    void pointerIsNotDrawn();
    void inputEndsIt_data();
    void inputEndsIt();
    void endsWhenTheCompositorGoes();
    void followsTheOutputs_data();
    void followsTheOutputs();
    void restsWhileItsWorkspaceIsHidden();

private:
    bool startSaver();
    // Waits up to 15 s for the saver to end after input; tells why not.
    bool endsAfterInput();
    bool showsTheScene(int output) const;
    QImage underPointer() const;

    QScopedPointer<SwaySession> session;
    QScopedPointer<VirtualPointer> pointer;
    QScopedPointer<SaverRun> saver;
    // The running saver's phase marks (BLOBMERE_TRACE).
    QTemporaryDir traces;
    QString saverTrace;
    int saversStarted = 0;
    wlpixels::PointerPicture pointerPicture;
};

void TestWaylandShow::initTestCase()
{
    session.reset(new SwaySession(outputs));
    QVERIFY2(session->error().isEmpty(), qPrintable(session->error()));

    // A pointer resting on the desktop, drawn by the compositor.
    pointer.reset(new VirtualPointer(*session));
    QVERIFY(pointer->moveTo(restPoint));
    QTRY_VERIFY_WITH_TIMEOUT(
        !wlpixels::pointerPicture(underPointer()).points.isEmpty(), 10000);
    pointerPicture = wlpixels::pointerPicture(underPointer());
    QVERIFY2(pointerPicture.points.size() > 40,
             qPrintable(QStringLiteral("%1 pointer pixels").arg(pointerPicture.points.size())));
}

void TestWaylandShow::cleanupTestCase()
{
    saver.reset();
    pointer.reset();
    if (session) {
        QVERIFY(session->stop());
        QVERIFY(!session->isRunning());
    }
}

QImage TestWaylandShow::underPointer() const
{
    return session->grab(QRect(restPoint, pointerArea));
}

bool TestWaylandShow::showsTheScene(int output) const
{
    return wlpixels::looksLikeScene(session->grab(session->outputRect(output)));
}

// The saver as a Wayland session's idle tool starts it; true once the scene
// is on every output and a saver window has the keyboard.
bool TestWaylandShow::startSaver()
{
    // The previous saver goes first: its windows leave sway's tree, and the
    // keyboard focus they held, before the new ones come.
    saver.reset();
    saverTrace = traces.filePath(QStringLiteral("phases-%1.txt").arg(++saversStarted));
    saver.reset(new SaverRun({ QStringLiteral("/s") }, QString(),
                             session->saverEnvironment()
                                 << QStringLiteral("BLOBMERE_TRACE=") + saverTrace));
    QDeadlineTimer deadline(60000);
    bool everywhere = false;
    while (!deadline.hasExpired() && saver->isRunning()) {
        everywhere = true;
        for (int output = 0; output < outputs.size() && everywhere; ++output)
            everywhere = showsTheScene(output);
        if (everywhere && session->saverHasKeyboard())
            return true;
        QTest::qWait(250);
    }
    if (everywhere) {
        qWarning("the scene is shown but no saver window has the keyboard; sway focuses %s",
                 qPrintable(session->focusedNode()));
    }
    qWarning("%s", saver->standardError().constData());
    return false;
}

bool TestWaylandShow::endsAfterInput()
{
    if (saver->waitForExit(15000))
        return true;
    // Whether the input reached the saver, and where sway had its focus.
    qWarning("sway focuses %s; the saver's phases:\n%s", qPrintable(session->focusedNode()),
             phasesOf(saverTrace).constData());
    qWarning("%s", saver->standardError().constData());
    return false;
}

void TestWaylandShow::everyOutputShowsTheScene()
{
    QVERIFY(startSaver());

    // One full-screen window on each output, at that output's size.
    QList<QRect> rects;
    for (const SwaySession::Window &window : session->windows()) {
        QCOMPARE(window.appId, QStringLiteral("Blobmere"));
        QCOMPARE(window.fullscreenMode, 1);
        rects.append(window.rect);
    }
    std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    QList<QRect> outputRects;
    for (int output = 0; output < outputs.size(); ++output)
        outputRects.append(session->outputRect(output));
    QCOMPARE(rects, outputRects);

    // The scene moves on every output.
    for (int output = 0; output < outputs.size(); ++output) {
        const QImage first = session->grab(session->outputRect(output));
        QTRY_VERIFY_WITH_TIMEOUT(session->grab(session->outputRect(output)) != first, 10000);
    }
    // And keeps moving on every output, the pointer's and the other: looked
    // at every three seconds, over nine, a span that a scene which stops
    // after a while would not get through.
    QList<QImage> last;
    for (int output = 0; output < outputs.size(); ++output)
        last.append(session->grab(session->outputRect(output)));
    for (int look = 0; look < 3; ++look) {
        QTest::qWait(3000);
        for (int output = 0; output < outputs.size(); ++output) {
            const QImage now = session->grab(session->outputRect(output));
            QVERIFY2(now != last.at(output), qPrintable(QStringLiteral("output %1 stood still").arg(output)));
            last[output] = now;
        }
    }
    QVERIFY(saver->isRunning());
}

// An idle daemon that powers the displays off through wlroots' output power
// management needs each output's power control, which wlroots grants to one
// client at a time: while the saver shows on every output, another client
// is still granted it for each of them.
void TestWaylandShow::leavesThePowerControlToOthers()
{
    if (!saver || !saver->isRunning())
        QVERIFY(startSaver());
    const QStringList answers = powerControlAnswers(*session);
    qInfo("the outputs' power control asked for while the saver shows: %s",
          qPrintable(answers.join(QStringLiteral(", "))));
    QCOMPARE(answers.size(), outputs.size());
    for (const QString &answer : answers)
        QVERIFY2(answer.startsWith(QLatin1String("mode ")), qPrintable(answers.join(QStringLiteral(", "))));
    QVERIFY(saver->isRunning());
    for (int output = 0; output < outputs.size(); ++output)
        QVERIFY(showsTheScene(output));
}

// Where the pointer rests, the picture is the scene's: not the compositor's
// arrow, which it draws over windows that give it no cursor of their own.
void TestWaylandShow::pointerIsNotDrawn()
{
    if (!saver || !saver->isRunning())
        QVERIFY(startSaver());
    const QImage area = underPointer();
    const double pointerShare = wlpixels::shareOfPointer(pointerPicture, area);
    qInfo("share of the pointer's pixels shown where it rests: %.2f", pointerShare);
    // No desktop where it rests, but for the few scattered pixels in 1000
    // that the scene's own shading, scaled up on a slow machine, may pass
    // through its very grey, as the scene rule allows (common/scenerule.h).
    QVERIFY2(xprobe::shareOf(area, wlpixels::desktopGrey) * 250 <= 1.0,
             "the desktop shows where the pointer rests");
    if (pointerShare >= 0.5)
        area.scaled(area.size() * 8).save(QStringLiteral("pointer-drawn.png"));
    QVERIFY2(pointerShare < 0.5, "the pointer is drawn over the scene (pointer-drawn.png)");
    QVERIFY(saver->isRunning());
    saver.reset();
}

void TestWaylandShow::inputEndsIt_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("a key") << QStringLiteral("key");
    QTest::newRow("a click") << QStringLiteral("click");
    QTest::newRow("the twelfth move, not the eleventh") << QStringLiteral("moves");
}

void TestWaylandShow::inputEndsIt()
{
    QFETCH(QString, input);
    QVERIFY(startSaver());

    if (input == QLatin1String("key")) {
        QVERIFY(session->pressKey(QStringLiteral("space")));
    } else if (input == QLatin1String("click")) {
        QVERIFY(pointer->click());
    } else {
        // Within the first output's window; the pointer was already in it.
        // One event each: the next move only once the saver has marked this
        // one in its trace, so that a busy saver cannot take two as one.
        for (int move = 1; move <= 11; ++move) {
            const int taken = marksIn(saverTrace, "move");
            QVERIFY(pointer->moveTo(restPoint + QPoint(7 * move, 3 * move)));
            QVERIFY2(QTest::qWaitFor([&] { return marksIn(saverTrace, "move") > taken; }, 10000),
                     qPrintable(QStringLiteral("move %1 did not reach the saver").arg(move)));
        }
        // Two seconds in which eleven moves must not end it; cut short only
        // should it end.
        static_cast<void>(QTest::qWaitFor([this] { return !saver->isRunning(); }, 2000));
        QVERIFY2(saver->isRunning(), "eleven moves ended the show");
        QVERIFY(pointer->moveTo(restPoint));
    }
    QVERIFY2(endsAfterInput(), "the show did not end");
    QVERIFY2(!saver->crashed(), crashReport(*saver, saverTrace).constData());
    QVERIFY2(endedWell(*saver), "the saver did not end with 0 (how it ended is above)");
}

// When the compositor goes, so does the saver, promptly; nothing of either
// is left.
void TestWaylandShow::endsWhenTheCompositorGoes()
{
    QVERIFY(startSaver());
    pointer.reset();
    QVERIFY(session->stop());
    QVERIFY2(saver->waitForExit(5000), "the saver outlived its compositor");
    qInfo("the saver ended with code %d, crashed: %d", saver->exitCode(), saver->crashed());
    QVERIFY2(!saver->crashed(), crashReport(*saver, saverTrace).constData());
}

void TestWaylandShow::followsTheOutputs_data()
{
    QTest::addColumn<QStringList>("change");    // swaymsg commands, in turn
    QTest::addColumn<bool>("drawing");          // whether anything is seen after it
    QTest::addColumn<QStringList>("back");      // what brings the outputs back

    const QStringList none;
    QTest::newRow("an output created") << QStringList{ QStringLiteral("create_output") } << true << none;
    QTest::newRow("an output's scale 2")
        << QStringList{ QStringLiteral("output HEADLESS-1 scale 2") } << true << none;
    QTest::newRow("an output disabled and enabled")
        << QStringList{ QStringLiteral("create_output"), QStringLiteral("output HEADLESS-1 disable") }
        << true << QStringList{ QStringLiteral("output HEADLESS-1 enable") };
    QTest::newRow("the only output powered off and on")
        << QStringList{ QStringLiteral("output HEADLESS-1 dpms off") } << false
        << QStringList{ QStringLiteral("output HEADLESS-1 dpms on") };
    QTest::newRow("the only output powered off, a key")
        << QStringList{ QStringLiteral("output HEADLESS-1 dpms off") } << false << none;
    QTest::newRow("the only output disabled and enabled")
        << QStringList{ QStringLiteral("output HEADLESS-1 disable") } << false
        << QStringList{ QStringLiteral("output HEADLESS-1 enable") };
}

// Show mode on a compositor whose outputs change while it runs: each output
// that is on shows the scene in a window of its own, within a second of the
// change, and no window is left where no output is. With every output off
// it draws nothing, next to no CPU time, and draws again once they are back;
// a key ends it with 0 whatever the outputs are.
void TestWaylandShow::followsTheOutputs()
{
    QFETCH(QStringList, change);
    QFETCH(bool, drawing);
    QFETCH(QStringList, back);
    SwaySession outputs({ QSize(640, 360) });
    QVERIFY2(outputs.error().isEmpty(), qPrintable(outputs.error()));
    const QString trace = traces.filePath(QStringLiteral("phases-%1.txt").arg(++saversStarted));
    SaverRun saver({ QStringLiteral("/s") }, QString(),
                   outputs.saverEnvironment() << QStringLiteral("BLOBMERE_TRACE=") + trace);
    const qint64 pid = saver.process().processId();

    QString why;
    const auto covered = [&outputs, &why] { return coversTheOutputs(outputs, &why); };
    QTRY_VERIFY2_WITH_TIMEOUT(covered(), qPrintable(why), 60000);
    const qint64 ticksOn = cputime::ticksOver(pid, 5000);

    const auto swaymsg = [&outputs](const QStringList &commands) {
        for (const QString &command : commands) {
            if (outputs.runClient(QStringLiteral("swaymsg"), { command }) != 0)
                return false;
        }
        return true;
    };
    QVERIFY(swaymsg(change));
    if (drawing) {
        QElapsedTimer sinceChange;
        sinceChange.start();
        QTRY_VERIFY2_WITH_TIMEOUT(covered(), qPrintable(why), 10000);
        qInfo("covered %lld ms after the change", sinceChange.elapsed());
    } else {
        // Out of sight: no frames. Sway turns the output off, and a frame
        // already under way may still finish.
        QDeadlineTimer settled(1000);
        static_cast<void>(QTest::qWaitFor([&outputs] { return outputs.outputsShowing().isEmpty(); }, 1000));
        cputime::waitForRest(pid, int(settled.remainingTime()));
        QEXPECT_FAIL("", "headless sway 1.7 leaves the output on: get_outputs says active, dpms on",
                     Abort);
        QVERIFY2(outputs.outputsShowing().isEmpty(), "sway has the output on");
        const qint64 ticksOff = cputime::ticksOver(pid, 5000);
        qInfo("CPU ticks in 5 s: %lld with the output on, %lld with it off", ticksOn, ticksOff);
        QVERIFY2(ticksOff * 50 < ticksOn, "it keeps drawing for an output that is off");
    }
    QVERIFY2(saver.isRunning(), "the change ended the run");

    if (!back.isEmpty()) {
        QVERIFY(swaymsg(back));
        QElapsedTimer sinceBack;
        sinceBack.start();
        QTRY_VERIFY2_WITH_TIMEOUT(covered(), qPrintable(why), 10000);
        qInfo("covered %lld ms after the outputs came back", sinceBack.elapsed());
    }

    QVERIFY(outputs.pressKey(QStringLiteral("space")));
    if (!saver.waitForExit(15000)) {
        qWarning("sway focuses %s; the saver's phases:\n%s", qPrintable(outputs.focusedNode()),
                 phasesOf(trace).constData());
    }
    QVERIFY2(saver.waitForExit(0), "a key did not end the run");
    QVERIFY2(!saver.crashed(), crashReport(saver, trace).constData());
    QCOMPARE(saver.exitCode(), 0);
    QVERIFY(outputs.stop());
}

// A saver on a workspace switched away is mapped but seen nowhere: the
// compositor sends it no frame callbacks, and it draws nothing, next to no
// CPU time, until its workspace shows again.
void TestWaylandShow::restsWhileItsWorkspaceIsHidden()
{
    SwaySession desktop({ QSize(640, 360) });
    QVERIFY2(desktop.error().isEmpty(), qPrintable(desktop.error()));
    const QString trace = traces.filePath(QStringLiteral("phases-%1.txt").arg(++saversStarted));
    SaverRun saver({ QStringLiteral("/s") }, QString(),
                   desktop.saverEnvironment() << QStringLiteral("BLOBMERE_TRACE=") + trace);
    const qint64 pid = saver.process().processId();
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(coversTheOutputs(desktop, &why), qPrintable(why), 60000);
    const qint64 ticksShown = cputime::ticksOver(pid, 5000);

    // An empty workspace of its own; sway keeps the saver's, which holds a
    // window, and shows the bare desktop.
    QCOMPARE(desktop.runClient(QStringLiteral("swaymsg"), { QStringLiteral("workspace elsewhere") }), 0);
    const QRect output = desktop.outputRect(0);
    QTRY_VERIFY2_WITH_TIMEOUT(xprobe::shareOf(desktop.grab(output), wlpixels::desktopGrey) > 0.99,
                              "the saver's workspace still shows", 5000);
    // A frame already under way may still finish.
    cputime::waitForRest(pid, 1000);
    const qint64 ticksHidden = cputime::ticksOver(pid, 5000);
    qInfo("CPU ticks in 5 s: %lld with the saver's workspace shown, %lld with it switched away",
          ticksShown, ticksHidden);
    QVERIFY2(ticksHidden * 20 < ticksShown, "it keeps drawing on a workspace no one sees");
    QVERIFY2(saver.isRunning(), "switching the workspace ended the run");

    QCOMPARE(desktop.runClient(QStringLiteral("swaymsg"), { QStringLiteral("workspace back_and_forth") }), 0);
    QElapsedTimer sinceBack;
    sinceBack.start();
    QTRY_VERIFY2_WITH_TIMEOUT(coversTheOutputs(desktop, &why), qPrintable(why), 10000);
    qInfo("covered %lld ms after its workspace came back", sinceBack.elapsed());

    QVERIFY(desktop.pressKey(QStringLiteral("space")));
    QVERIFY2(saver.waitForExit(15000), "a key did not end the run");
    QVERIFY2(!saver.crashed(), crashReport(saver, trace).constData());
    QCOMPARE(saver.exitCode(), 0);
    QVERIFY(desktop.stop());
}

QTEST_GUILESS_MAIN(TestWaylandShow)
#include "tst_waylandshow.moc"
