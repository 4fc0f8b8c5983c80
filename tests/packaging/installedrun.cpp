#include "installedrun.h"

#include "common/saverrun.h"
#include "common/xsession.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include <QtTest>

namespace installedrun {

void addRows()
{
    // HOST stands for the host window's id in hexadecimal.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");

    // The line README gives for ~/.xscreensaver.
    QTest::newRow("--root, XSCREENSAVER_WINDOW") << QStringList{ "--root" }
                                                 << QStringList{ "XSCREENSAVER_WINDOW=HOST" };
    // xscreensaver-settings' preview.
    QTest::newRow("--window-id") << QStringList{ "--window-id", "HOST" } << QStringList();
}

void check(const QString &executable)
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    run(executable, arguments, environment);
}

void run(const QString &executable, QStringList arguments, QStringList environment)
{
    XSession x;
    QVERIFY(x.isOpen());
    const QRect host(30, 30, 200, 150);
    const QRgb hostColour = qRgb(255, 0, 255);
    const unsigned long hostWindow = x.createWindow(host, 0, hostColour);
    const QString hex = QStringLiteral("0x%1").arg(hostWindow, 0, 16);
    arguments.replaceInStrings(QStringLiteral("HOST"), hex);
    environment.replaceInStrings(QStringLiteral("HOST"), hex);

    SaverRun saver(arguments, QString(), environment, executable);
    const bool embedded = xprobe::embeddedWindow(x, hostWindow);
    const bool drawn = embedded
        && QTest::qWaitFor([&] { return scenepixels::looksLikeScene(xprobe::grab(x, 0, host), hostColour); },
                           10000);
    x.destroyWindow(hostWindow);
    QVERIFY2(embedded, "the saver's window never appeared in its host");
    QVERIFY2(drawn, "the scene never covered the host");
    QVERIFY(saver.waitForExit(10000));
    QVERIFY(!saver.crashed());
    QCOMPARE(saver.exitCode(), 0);
}

} // namespace installedrun
