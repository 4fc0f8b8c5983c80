#include "common/saverrun.h"
#include "common/xsession.h"
#include "common/xprobe.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

// The monitors of the display's one X screen, as xrandr lists them.
QList<QRect> activeMonitors()
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), { QStringLiteral("--listactivemonitors") });
    if (!xrandr.waitForFinished(20000))
        return {};
    // " 1: +DUMMY1 640/169x480/127+800+0  DUMMY1"
    const QRegularExpression line(QStringLiteral(R"(^\s*\d+: \S+ (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+))"),
                                  QRegularExpression::MultilineOption);
    QList<QRect> monitors;
    auto matches = line.globalMatch(QString::fromLocal8Bit(xrandr.readAllStandardOutput()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        monitors.append(QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                              match.captured(1).toInt(), match.captured(2).toInt()));
    }
    return monitors;
}

} // namespace

// Show mode on one X screen with two monitors side by side, the way most
// multi-monitor desktops are set up: tools/with-dummy-monitors.sh runs this
// test on an Xorg server that has them.
class TestMonitors : public QObject
{
    Q_OBJECT

private slots:
    void showModeCoversEveryMonitor();
};

void TestMonitors::showModeCoversEveryMonitor()
{
    const QList<QRect> monitors = activeMonitors();
    QCOMPARE(monitors.size(), 2);
    QCOMPARE(monitors.at(1).left(), monitors.at(0).right() + 1);   // side by side
    XSession x;
    QVERIFY(x.isOpen());
    QCOMPARE(x.screenCount(), 1);

    SaverRun saver({ QStringLiteral("/s") });
    QTRY_COMPARE_WITH_TIMEOUT(x.topLevelWindows().size(), monitors.size(), 20000);

    QList<QRect> covered;
    for (const XWindow &window : x.topLevelWindows()) {
        QVERIFY(x.ping(window.id));
        QVERIFY(xprobe::asksForFullScreen(x, window.id));
        covered.append(window.geometry);
    }
    std::sort(covered.begin(), covered.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    QCOMPARE(covered, monitors);

    // Each monitor shows the scene.
    for (const QRect &monitor : monitors) {
        QTRY_VERIFY_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(x, 0, monitor), qRgb(0, 0, 0)) < 0.95,
                                 20000);
    }
    QVERIFY(saver.isRunning());
}

QTEST_GUILESS_MAIN(TestMonitors)
#include "tst_monitors.moc"
