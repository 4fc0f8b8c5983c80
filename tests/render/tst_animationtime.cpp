#include "render/animationtime.h"

#include <QtTest>

// The scene's clock runs at 0.5 per second; milliseconds become a float before
// they are scaled, so very long runs lose the odd millisecond, never more.
class TestAnimationTime : public QObject
{
    Q_OBJECT

private slots:
    void conversion_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<float>("expected");

        QTest::newRow("start") << qint64(0) << 0.0f;
        QTest::newRow("one second") << qint64(1000) << 0.5f;
        QTest::newRow("two seconds") << qint64(2000) << 1.0f;
        QTest::newRow("last exact ms") << qint64(16777216) << 16777216.0f * 0.0005f;
        // Past 2^24 only even counts exist in single precision: 2^24 + 1 rounds
        // to 2^24 (ties to even), 2^24 + 3 to 2^24 + 4.
        QTest::newRow("2^24 + 1 rounds down") << qint64(16777217) << 16777216.0f * 0.0005f;
        QTest::newRow("2^24 + 3 rounds up") << qint64(16777219) << 16777220.0f * 0.0005f;
        QTest::newRow("past 2^25 steps of 4") << qint64(33554433) << 33554432.0f * 0.0005f;
    }

    void conversion()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(float, expected);
        const float actual = animationTime(milliseconds);
        // Bitwise equal: the single-precision path is the point of the test.
        QCOMPARE(memcmp(&actual, &expected, sizeof actual), 0);
    }

    void roundingDiffersFromDoublePrecision()
    {
        // Scaling in double first would keep the odd millisecond.
        const double exact = 16777217.0 * 0.0005;
        QVERIFY(double(animationTime(16777217)) != exact);
        QCOMPARE(animationTime(16777217), animationTime(16777216));
    }
};

QTEST_GUILESS_MAIN(TestAnimationTime)
#include "tst_animationtime.moc"
