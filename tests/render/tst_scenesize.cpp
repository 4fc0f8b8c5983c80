#include "render/scenesize.h"

#include <QtMath>
#include <QtTest>

// The sizes the scene is drawn at: the room it asks for, and the pixels of
// a window at a device pixel ratio, fractional ones included.
class TestSceneSize : public QObject
{
    Q_OBJECT

private slots:
    void hints_data()
    {
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("preferred");

        QTest::newRow("96 dpi") << 96 << 96 << QSize(144, 96) << QSize(288, 192);
        QTest::newRow("120 dpi") << 120 << 120 << QSize(180, 120) << QSize(360, 240);
        QTest::newRow("97 dpi: 145.5 cut to 145") << 97 << 97 << QSize(145, 97) << QSize(290, 194);
        QTest::newRow("97 by 96") << 97 << 96 << QSize(145, 96) << QSize(290, 192);
    }

    void hints()
    {
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(QSize, minimum);
        QFETCH(QSize, preferred);
        QCOMPARE(minimumSceneSize(dpiX, dpiY), minimum);
        QCOMPARE(preferredSceneSize(minimum), preferred);
    }

    void framebuffer_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");

        QTest::newRow("ratio 1") << QSize(131, 257) << 1.0 << QSize(131, 257);
        QTest::newRow("ratio 1.25, rounded down and up") << QSize(131, 257) << 1.25 << QSize(164, 321);
        QTest::newRow("ratio 1.5, halves rounded up") << QSize(131, 257) << 1.5 << QSize(197, 386);
        QTest::newRow("ratio 2") << QSize(131, 257) << 2.0 << QSize(262, 514);
        QTest::newRow("full screen at 1.5") << QSize(853, 683) << 1.5 << QSize(1280, 1025);
    }

    void framebuffer()
    {
        QFETCH(QSize, logical);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        QCOMPARE(framebufferPixels(logical, ratio), pixels);
    }

    void covering_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("logical");

        QTest::newRow("ratio 1") << QSize(152, 112) << 1.0 << QSize(152, 112);
        QTest::newRow("ratio 1.25, exact") << QSize(320, 240) << 1.25 << QSize(256, 192);
        QTest::newRow("ratio 1.25, 151x101") << QSize(151, 101) << 1.25 << QSize(121, 81);
        QTest::newRow("ratio 1.5, 200 from 133") << QSize(300, 200) << 1.5 << QSize(200, 133);
        QTest::newRow("ratio 1.5, 301 not reachable") << QSize(301, 91) << 1.5 << QSize(201, 61);
        QTest::newRow("ratio 2, odd") << QSize(7, 5) << 2.0 << QSize(4, 3);
        QTest::newRow("nothing") << QSize(0, 0) << 1.5 << QSize(0, 0);
    }

    void covering()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        QFETCH(QSize, logical);
        QCOMPARE(logicalSizeCovering(pixels, ratio), logical);
    }

    // For every width up to a large screen's: the smallest logical size
    // whose window covers it, one device pixel over at most where none meets
    // it exactly, and exact wherever one does.
    void coveringEverySize_data()
    {
        QTest::addColumn<qreal>("ratio");
        for (qreal ratio : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 })
            QTest::addRow("ratio %g", ratio) << ratio;
    }

    void coveringEverySize()
    {
        QFETCH(qreal, ratio);
        for (int pixels = 1; pixels <= 4000; ++pixels) {
            const int logical = logicalSizeCovering(QSize(pixels, 1), ratio).width();
            const int covered = framebufferPixels(QSize(logical, 1), ratio).width();
            const int short_ = framebufferPixels(QSize(logical - 1, 1), ratio).width();
            QVERIFY2(covered >= pixels && short_ < pixels, qPrintable(QStringLiteral("%1 pixels").arg(pixels)));
            QVERIFY2(covered - pixels < qCeil(ratio), qPrintable(QStringLiteral("%1 pixels").arg(pixels)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSceneSize)
#include "tst_scenesize.moc"
