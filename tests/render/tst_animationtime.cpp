#include "render/animationtime.h"

#include <QtTest>

#include <cstring>

// The scene's clock runs at 0.5 per second; milliseconds become a float before
// they are scaled by 0.0005f, so very long runs lose the odd millisecond,
// never more. The expected values are the exact single-precision results,
// written out: each row names the other ways of computing the clock that it
// tells apart from this one.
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
        // 0.0005f is a little above 0.0005: scaling in double (0.4995000064
        // and 0.0024999999), or dividing by 2000, gives other floats.
        QTest::newRow("999 ms, float product") << qint64(999) << 0.49950003623962402f;
        QTest::newRow("5 ms, float product") << qint64(5) << 0.0025000001769512892f;
        QTest::newRow("last exact ms") << qint64(16777216) << 8388.6083984375f;
        // Past 2^24 only even counts exist in single precision: 2^24 + 1
        // rounds to 2^24 (ties to even) before scaling; a double count times
        // 0.0005f keeps the odd millisecond.
        QTest::newRow("2^24 + 1 rounds down") << qint64(16777217) << 8388.6083984375f;
        // 2^24 + 3 rounds to 2^24 + 4; scaling in double gives 8388.609375.
        QTest::newRow("2^24 + 3 rounds up") << qint64(16777219) << 8388.6103515625f;
        QTest::newRow("past 2^25 steps of 4") << qint64(33554433) << 16777.216796875f;
    }

    void conversion()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(float, expected);
        const float actual = animationTime(milliseconds);
        // Bitwise equal: the single-precision path is the point of the test.
        QVERIFY2(std::memcmp(&actual, &expected, sizeof actual) == 0,
                 qPrintable(QStringLiteral("%1, expected %2").arg(double(actual), 0, 'g', 17)
                                .arg(double(expected), 0, 'g', 17)));
    }
};

QTEST_GUILESS_MAIN(TestAnimationTime)
#include "tst_animationtime.moc"
