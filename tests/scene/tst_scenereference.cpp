/*
 * Checks the scene's CPU reference functions against numbers worked out beforehand, with no window
 * or graphics context in the tests themselves. The largest test is a table: each row carries a
 * function to run, the components it should give and one tolerance, and a single loop compares
 * them. Most geometry rows use a scene whose one ball sits at the origin, so that distances can be
 * worked out by hand. The other tests sample ball placement at several times and check which rays
 * come out exactly black.
 */
#include "scenereference.h"

#include <QtTest>

#include <cmath>
#include <functional>

using namespace SceneReference;

typedef std::function<QVector<double>()> Measure;
// QtTest keeps row values by metatype, so addColumn and QFETCH need this declaration to carry a
// function.
Q_DECLARE_METATYPE(Measure)

namespace {

// Widening float to double is exact, so rows with tolerance 0 still compare the very floats
// computed.
QVector<double> values(vec3 v)
{
    return { v.x, v.y, v.z };
}

// Ball 0 of radius r at the origin; the others far away, where they hold no
// point the test looks at.
Blobs isolatedBall(float r)
{
    Blobs blobs;
    for (int i = 0; i < numballs; ++i)
        blobs.ball[i] = { { 100.0f + 10.0f * float(i), 100.0f, 100.0f }, 0.8f };
    // Must follow the loop, which has put ball 0 far away with the rest.
    blobs.ball[0] = { { 0.0f, 0.0f, 0.0f }, r };
    return blobs;
}

// Where the distance estimate of the isolated ball changes sign along +x, by
// bisection: the radius at which its surface shows.
float surfaceRadius(float r)
{
    const Blobs blobs = isolatedBall(r);
    // The estimate is negative at inside and not negative at outside; each step keeps that true.
    // For r = 1.7 the first middle, 0.85, is half the radius and lies inside; the next, 1.275, is
    // three quarters of it and lies outside.
    float inside = 0.0f, outside = r;
    for (int i = 0; i < 40; ++i) {
        const float middle = 0.5f * (inside + outside);
        (sdMetaBalls(blobs, { middle, 0.0f, 0.0f }) < 0.0f ? inside : outside) = middle;
    }
    return 0.5f * (inside + outside);
}

} // namespace

// The CPU reference against the numbers the scene is designed to give.
class TestSceneReference : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs each test with its rows by the _data suffix, so the two names must change
    // together.
    void designedValues_data();
    void designedValues();
    void ballZeroStaysOnTheAxis_data();
    void ballZeroStaysOnTheAxis();
    void whatIsBlack_data();
    void whatIsBlack();
};

void TestSceneReference::designedValues_data()
{
    QTest::addColumn<Measure>("measure");
    QTest::addColumn<QVector<double>>("expected");
    QTest::addColumn<double>("tolerance");

    // The inner function runs after this call has returned, so it must copy x and y. The explicit
    // Measure matters too: a streamed value must have its column's exact type.
    auto vignetteAt = [](float x, float y) { return Measure([=] { return QVector<double> { vignette({ x, y }) }; }); };
    QTest::newRow("vignette at the centre") << vignetteAt(0.5f, 0.5f) << QVector<double> { 1.0 } << 0.0;
    QTest::newRow("vignette at (0.1, 0.5)") << vignetteAt(0.1f, 0.5f) << QVector<double> { 0.929 } << 5e-4;
    QTest::newRow("vignette at (0.25, 0.25)") << vignetteAt(0.25f, 0.25f) << QVector<double> { 0.959 } << 5e-4;
    QTest::newRow("vignette at (0.01, 0.01)") << vignetteAt(0.01f, 0.01f) << QVector<double> { 0.690 } << 5e-4;

    // Tolerance 0 needs the expected value rounded as a float too: 1.7f and the double 1.7 differ
    // by about 5e-8.
    QTest::newRow("ball 0 radius") << Measure([] { return QVector<double> { placeBalls(0.0f).ball[0].w }; })
                                   << QVector<double> { double(1.7f) } << 0.0;
    const double white = 1.0;
    const QVector<double> green { 0.3f, 0.45f, 0.25f }, orange { 1.0f, 0.60f, 0.05f };
    // Indexed by ball number, so it needs at least numballs entries, in ball order.
    const QVector<QVector<double>> colours { { white, white, white }, green, orange, { white, white, white },
                                             green, { white, white, white }, { white, white, white }, orange };
    for (int i = 0; i < numballs; ++i) {
        QTest::addRow("ball %d colour", i) << Measure([=] { return values(ballColour(i)); }) << colours[i] << 0.0;
    }

    QTest::newRow("eye at time 0") << Measure([] { return values(camera(0.0f).ro); })
                                   << QVector<double> { 0.0, 2.5, 5.0 } << 1e-6;
    // From (0, 2.5, 5) to the origin is (0, -2.5, -5), which normalises to about (0, -0.447,
    // -0.894).
    QTest::newRow("looking at the origin at time 0") << Measure([] { return values(camera(0.0f).ww); })
                                                     << QVector<double> { 0.0, -1 / std::sqrt(5.0), -2 / std::sqrt(5.0) } << 1e-6;
    // At time pi the eye has swung from +z to +x, still 5 from the vertical axis, but its height
    // has only dropped to about 2.02.
    QTest::newRow("eye after a quarter orbit") << Measure([] { return values(camera(float(M_PI)).ro); })
                                               << QVector<double> { 5.0, 2.5 * std::cos(0.2 * M_PI), 0.0 } << 1e-5;

    // The quintic falloff is 0.2 at x = 0.6734: an isolated ball's surface.
    QTest::newRow("isolated ball's surface, r 1.7") << Measure([] { return QVector<double> { surfaceRadius(1.7f) / 1.7f }; })
                                                    << QVector<double> { 0.6734 } << 1e-4;
    QTest::newRow("isolated ball's surface, r 0.8") << Measure([] { return QVector<double> { surfaceRadius(0.8f) / 0.8f }; })
                                                    << QVector<double> { 0.6734 } << 1e-4;
    // The march stops within 0.01 of it: the estimate is a true lower bound.
    QTest::newRow("march hits the isolated ball") << Measure([] {
        const Blobs blobs = isolatedBall(2.0f);
        const vec2 hit = intersect(blobs, { 0.0f, 0.0f, 6.0f }, { 0.0f, 0.0f, -1.0f });
        // The ray starts at z = 6 and runs down the axis, so 6 - hit.x is the height where it
        // stopped, about 1.347.
        return QVector<double> { 6.0 - hit.x, hit.y };
    }) << QVector<double> { 0.6734 * 2.0, 1.0 } << 0.01;
    // The boundary counts as outside: gap 0 plus 0.1. Treated as inside, the empty field would
    // give 0.5333 * 2 * 0.2, about 0.213.
    QTest::newRow("on a bounding sphere, held by no other") << Measure([] {
        return QVector<double> { sdMetaBalls(isolatedBall(2.0f), { 0.0f, 2.0f, 0.0f }) };
    }) << QVector<double> { 0.1f } << 0.0;
    QTest::newRow("outside every sphere: the gap plus 0.1") << Measure([] {
        return QVector<double> { sdMetaBalls(isolatedBall(2.0f), { 0.0f, 0.0f, 3.5f }) };
    }) << QVector<double> { 1.6 } << 1e-6;
    // Inside, the field difference is scaled by 0.5333 r once that exceeds 1.
    QTest::newRow("at a ball's centre, r 2.5") << Measure([] {
        return QVector<double> { sdMetaBalls(isolatedBall(2.5f), { 0.0f, 0.0f, 0.0f }) };
    }) << QVector<double> { 0.5333 * 2.5 * (0.2 - 1.0) } << 1e-6;
    // 0.5333 * 1.7 is about 0.907, below 1, so the difference of -0.8 is left unscaled.
    QTest::newRow("at a ball's centre, r 1.7: scale stays 1") << Measure([] {
        return QVector<double> { sdMetaBalls(isolatedBall(1.7f), { 0.0f, 0.0f, 0.0f }) };
    }) << QVector<double> { 0.2 - 1.0 } << 1e-6;
    QTest::newRow("a ray past 10 is a miss") << Measure([] {
        int steps = 0;
        const vec2 hit = intersect(isolatedBall(1.0f), { 0.0f, 0.0f, 5.0f }, { 0.0f, 0.0f, 1.0f }, &steps);
        // Conditions become 1.0 or 0.0 so that they fit the table's exact comparison.
        return QVector<double> { hit.y, hit.x > 10.0f ? 1.0 : 0.0, steps < 75 ? 1.0 : 0.0 };
    }) << QVector<double> { -1.0, 1.0, 1.0 } << 0.0;
    QTest::newRow("normal where no ball reaches") << Measure([] {
        return values(calcNormal(isolatedBall(1.0f), { 0.0f, 5.0f, 0.0f }));
    }) << QVector<double> { 0.0, 1.0, 0.0 } << 0.0;
    // Up to the seed (0, 0.0001, 0), which tilts it by about 1e-4.
    QTest::newRow("normal of an isolated ball points outwards") << Measure([] {
        return values(calcNormal(isolatedBall(2.0f), { 0.0f, 0.0f, -1.3f }));
    }) << QVector<double> { 0.0, 0.0, -1.0 } << 1e-3;
}

void TestSceneReference::designedValues()
{
    QFETCH(Measure, measure);
    QFETCH(QVector<double>, expected);
    QFETCH(double, tolerance);
    const QVector<double> actual = measure();
    // A failed QCOMPARE returns from the test, so the loop below can't index past the end of
    // expected.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        // The tolerance is absolute, inclusive and shared by all components of the row; 0 demands
        // equality.
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            QFAIL(qPrintable(QStringLiteral("component %1 is %2, expected %3 within %4")
                                 .arg(i).arg(actual[i], 0, 'g', 9).arg(expected[i], 0, 'g', 9).arg(tolerance)));
        }
    }
}

// hash1(0) and the first component of hash3(0) are fract(0) = 0.
void TestSceneReference::ballZeroStaysOnTheAxis_data()
{
    QTest::addColumn<float>("time");
    for (float time : { 0.0f, 1.75f, 123.25f, 3600.0f, 8388.608f })
        QTest::addRow("time %g", double(time)) << time;
}

void TestSceneReference::ballZeroStaysOnTheAxis()
{
    QFETCH(float, time);
    const Blobs blobs = placeBalls(time);
    // QCOMPARE on floats is relative, which leaves no slack against zero: x must be exactly 0.
    QCOMPARE(blobs.ball[0].xyz.x, 0.0f);
    QCOMPARE(blobs.ball[0].w, 1.7f);
    for (int i = 0; i < numballs; ++i) {
        const vec4 &b = blobs.ball[i];
        QVERIFY(std::abs(b.xyz.x) <= 2.0f && std::abs(b.xyz.y) <= 2.0f && std::abs(b.xyz.z) <= 2.0f);
        QVERIFY(b.w >= 0.8f && b.w <= 2.6f);
    }
}

// A miss is black before gamma and vignette, and so is a ray that stops
// outside every bounding sphere: all material weights are 0 there.
void TestSceneReference::whatIsBlack_data()
{
    // The distance along a ray from z = 5 towards the ball of radius 2: 2.5 stops at z = 2.5, 3.0
    // at z = 2 on the sphere, and 3.2 at z = 1.8, inside it though still short of the visible
    // surface.
    QTest::addColumn<float>("t");
    QTest::addColumn<bool>("black");
    QTest::newRow("stopped outside every sphere") << 2.5f << true;
    QTest::newRow("stopped on a bounding sphere") << 3.0f << true;
    QTest::newRow("stopped inside a bounding sphere") << 3.2f << false;
}

void TestSceneReference::whatIsBlack()
{
    QFETCH(float, t);
    QFETCH(bool, black);
    const Blobs blobs = isolatedBall(2.0f);
    const vec3 ro { 0.0f, 0.0f, 5.0f }, rd { 0.0f, 0.0f, -1.0f };
    // Passes t directly instead of marching, so a ray can be stopped where no march would end.
    const vec3 colour = shade(blobs, ro, rd, t);
    QCOMPARE(colour.x == 0.0f && colour.y == 0.0f && colour.z == 0.0f, black);

    // A ray that misses: the whole pixel is black, whatever the vignette.
    const Camera cam { { 0.0f, 0.0f, 5.0f }, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f } };
    // Half a pixel off the centre of a 64 by 40 image, with the camera facing +z, so the ray
    // leaves the ball behind it.
    const vec3 missed = pixel(blobs, cam, { 32.5f, 20.5f }, { 64.0f, 40.0f });
    QCOMPARE(values(missed), QVector<double>({ 0.0, 0.0, 0.0 }));
}

QTEST_MAIN(TestSceneReference)
#include "tst_scenereference.moc"
