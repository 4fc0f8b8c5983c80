#include "common/saverrun.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include "kwinsession.h"
#include "westonsession.h"
#include "wlpixels.h"

#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// Two outputs side by side on every desktop.
const int outputCount = 2;
const QSize outputSize(640, 360);

// Where the pointer rests when the saver starts: the middle of the first
// output, below Weston's panel.
const QPoint restPoint(320, 180);
const QSize pointerArea(32, 32);

std::unique_ptr<CompositorSession> startDesktop(const QString &desktop)
{
    if (desktop == QLatin1String("kwin"))
        return std::make_unique<KWinSession>(outputCount, outputSize);
    return std::make_unique<WestonSession>(outputCount, outputSize);
}

// True when every output shows the scene; otherwise *why tells what an
// output shows, and its picture is saved beside the test's log.
bool coversEveryOutput(const CompositorSession &session, QString *why)
{
    for (int output = 0; output < session.outputCount(); ++output) {
        const QImage picture = session.grab(session.outputRect(output));
        if (!scenepixels::looksLikeScene(picture, session.desktopColour(), why)) {
            *why = QStringLiteral("output %1: %2").arg(output).arg(*why);
            picture.save(QStringLiteral("desktops-%1-output-%2.png")
                             .arg(QLatin1String(QTest::currentDataTag())).arg(output)
                             .replace(QLatin1Char(' '), QLatin1Char('-')));
            return false;
        }
    }
    return true;
}

} // namespace

// Show mode on the Wayland desktops beside sway that the saver is tried on:
// Plasma's compositor, KWin, and Weston, each with two outputs, the saver
// started as a Wayland session's idle tool starts it. Each output shows the
// scene, the compositor's pointer is not drawn over it, a key ends it with
// 0, and it ends when the compositor goes. On KWin its windows are full
// screen on their outputs and kept out of the taskbar and the task switcher.
class TestWaylandDesktops : public QObject
{
    Q_OBJECT

private slots:
    void showsAndEndsOnAKey_data();
    void showsAndEndsOnAKey();
    void endsWhenTheCompositorGoes_data();
    void endsWhenTheCompositorGoes();

private:
    void addDesktops();
};

void TestWaylandDesktops::addDesktops()
{
    QTest::addColumn<QString>("desktop");
    QTest::newRow("KWin") << QStringLiteral("kwin");
    QTest::newRow("Weston") << QStringLiteral("weston");
}

void TestWaylandDesktops::showsAndEndsOnAKey_data()
{
    addDesktops();
}

void TestWaylandDesktops::showsAndEndsOnAKey()
{
    QFETCH(QString, desktop);
    const std::unique_ptr<CompositorSession> session = startDesktop(desktop);
    QVERIFY2(session->error().isEmpty(), qPrintable(session->error()));

    // The pointer rests on the bare desktop, drawn by the compositor.
    const QRect underPointer(restPoint, pointerArea);
    QVERIFY(session->movePointer(restPoint));
    QTRY_VERIFY_WITH_TIMEOUT(
        !wlpixels::pointerPicture(session->grab(underPointer), session->desktopColour()).points.isEmpty(), 10000);
    const wlpixels::PointerPicture pointer =
        wlpixels::pointerPicture(session->grab(underPointer), session->desktopColour());
    QVERIFY2(pointer.points.size() > 40, qPrintable(QStringLiteral("%1 pointer pixels").arg(pointer.points.size())));

    SaverRun saver({ QStringLiteral("/s") }, QString(), session->saverEnvironment());
    QElapsedTimer sinceStart;
    sinceStart.start();
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(coversEveryOutput(*session, &why) || !saver.isRunning(), qPrintable(why), 60000);
    QVERIFY2(saver.isRunning(), saver.standardError().constData());
    qInfo("%s: every output covered %lld ms after the start", qPrintable(desktop), sinceStart.elapsed());

    if (desktop == QLatin1String("kwin")) {
        // One full-screen window on each output, none in the taskbar or the
        // task switcher (KWin takes them out as the saver asks).
        const auto kwin = static_cast<KWinSession *>(session.get());
        const qint64 pid = saver.process().processId();
        const auto saverWindows = [kwin, pid, &why] {
            QList<KWinSession::Window> mine;
            for (const KWinSession::Window &window : kwin->windows(&why)) {
                if (window.pid == pid)
                    mine.append(window);
            }
            std::sort(mine.begin(), mine.end(), [](const KWinSession::Window &a, const KWinSession::Window &b) {
                return a.geometry.x() < b.geometry.x();
            });
            return mine;
        };
        const auto keptOut = [&saverWindows, &why] {
            why.clear();
            const QList<KWinSession::Window> windows = saverWindows();
            if (!why.isEmpty())
                return false;
            why = QStringLiteral("%1 saver windows; in the taskbar, in the switcher:").arg(windows.size());
            for (const KWinSession::Window &window : windows)
                why += QStringLiteral(" %1 %2").arg(!window.skipTaskbar).arg(!window.skipSwitcher);
            return windows.size() == outputCount
                && std::all_of(windows.begin(), windows.end(), [](const KWinSession::Window &window) {
                       return window.skipTaskbar && window.skipSwitcher;
                   });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(keptOut(), qPrintable(why), 10000);
        const QList<KWinSession::Window> windows = saverWindows();
        for (int output = 0; output < outputCount; ++output) {
            QVERIFY(windows.at(output).fullScreen);
            QCOMPARE(windows.at(output).geometry, session->outputRect(output));
        }
    }

    // Where the pointer rests, the picture is the scene's.
    const QImage area = session->grab(underPointer);
    const double pointerShare = wlpixels::shareOfPointer(pointer, area);
    qInfo("share of the pointer's pixels shown where it rests: %.2f", pointerShare);
    if (pointerShare >= 0.5)
        area.scaled(area.size() * 8).save(QStringLiteral("desktops-%1-pointer.png").arg(desktop));
    QVERIFY2(pointerShare < 0.5, "the pointer is drawn over the scene");

    QVERIFY(session->pressKey(QStringLiteral("space")));
    QVERIFY2(saver.waitForExit(15000), "a key did not end the show");
    QVERIFY2(endedWell(saver), "the saver did not end with 0 (how it ended is above)");
    if (desktop == QLatin1String("kwin")) {
        // What the saver gave KWin is gone with it: its script, and the
        // script's file (in the temporary folder the saver shares with the
        // test).
        QVERIFY2(!static_cast<KWinSession *>(session.get())->scriptLoaded(QStringLiteral("blobmere-show")),
                 "KWin still holds the saver's script");
        QVERIFY2(QDir(QDir::tempPath()).entryList({ QStringLiteral("blobmere-kwin-*") }, QDir::Files).isEmpty(),
                 "the saver left its script's file");
    }
    QVERIFY(session->stop());
}

void TestWaylandDesktops::endsWhenTheCompositorGoes_data()
{
    addDesktops();
}

// When the compositor goes, so does the saver, promptly; nothing of either
// is left.
void TestWaylandDesktops::endsWhenTheCompositorGoes()
{
    QFETCH(QString, desktop);
    const std::unique_ptr<CompositorSession> session = startDesktop(desktop);
    QVERIFY2(session->error().isEmpty(), qPrintable(session->error()));
    SaverRun saver({ QStringLiteral("/s") }, QString(), session->saverEnvironment());
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(coversEveryOutput(*session, &why) || !saver.isRunning(), qPrintable(why), 60000);
    QVERIFY2(saver.isRunning(), saver.standardError().constData());

    QVERIFY(session->stop());
    QVERIFY2(saver.waitForExit(5000), "the saver outlived its compositor");
    qInfo("%s: the saver ended with code %d, crashed: %d", qPrintable(desktop), saver.exitCode(), saver.crashed());
    QVERIFY2(!saver.crashed(), saver.standardError().constData());
}

QTEST_GUILESS_MAIN(TestWaylandDesktops)
#include "tst_waylanddesktops.moc"
