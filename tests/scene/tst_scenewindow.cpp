#include "common/scenepixels.h"
#include "common/shaderlogpath.h"
#include "framerender/offscreenscene.h"
#include "platform/qtcompat.h"
#include "render/animationtime.h"
#include "render/qtblobmere.h"
#include "render/scenesize.h"
#include "sceneimages.h"
#include "scenereference.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace {

// Notes, for each frame it paints, the range of milliseconds its clock can
// have shown: the test's clock starts just before the widget's, so the
// widget's count lies between paint start minus that lead and paint end.
class TimedWidget : public QtBlobmere
{
public:
    explicit TimedWidget(const QElapsedTimer &testClock)
        : QtBlobmere(nullptr), testClock(testClock), lead(testClock.elapsed()) {}

    QList<QPair<qint64, qint64>> paints;
    // Added to every paint, before its clock range: a machine too slow for
    // the repaint interval.
    int paintDelayMs = 0;

protected:
    void paintGL() override
    {
        QThread::msleep(paintDelayMs);
        const qint64 start = testClock.elapsed();
        QtBlobmere::paintGL();
        paints.append({ qMax<qint64>(0, start - lead - 1), testClock.elapsed() });
    }

private:
    const QElapsedTimer &testClock;
    const qint64 lead;
};

// Widgets made while it lives keep full resolution (BLOBMERE_FULL_RESOLUTION)
// or, unpinned, choose their scale by how fast frames come.
class PinnedResolution
{
public:
    explicit PinnedResolution(bool pinned)
    {
        if (pinned)
            qputenv("BLOBMERE_FULL_RESOLUTION", "1");
        else
            qunsetenv("BLOBMERE_FULL_RESOLUTION");
    }
    ~PinnedResolution() { qunsetenv("BLOBMERE_FULL_RESOLUTION"); }
};

struct BestMatch
{
    qint64 ms = -1;
    int beyond = INT_MAX;
    QImage expected;
};

// The reference frame, among the widget's possible clock readings of the
// given paints, that comes closest to image. Each reference frame is a ray
// march on the CPU, and a paint's range is some hundred milliseconds wide:
// the lead takes in the whole of the widget's construction, which asks for
// the renderer's name, though its clock starts early in it. So its reading
// at a paint's start lies near the end of the range, and the screen shows
// one of the last frames presented: the paints are tried newest first, each
// from its end, and the search ends at the first frame within the tolerance
// everywhere. A busy machine widens the ranges to seconds, some thousand
// ray marches each: a range is tried a step apart, forty frames, then every
// millisecond within a step of the closest of those. The balls move a few
// hundredths of a pixel a millisecond, so the pixels beyond the tolerance
// grow steadily with the distance from the right reading: the closest
// frame a step apart lies within a step of it.
BestMatch bestMatch(const QImage &image, const QList<QPair<qint64, qint64>> &paints, int tolerance)
{
    BestMatch best;
    // Tries the frame at ms; true when it is within the tolerance everywhere.
    const auto tryFrame = [&](qint64 ms, BestMatch &closest) {
        const QImage expected = SceneReference::frame(image.size(), animationTime(ms));
        const int beyond = compareFrames(image, expected, tolerance).beyond;
        if (beyond < closest.beyond)
            closest = { ms, beyond, expected };
        if (beyond < best.beyond)
            best = { ms, beyond, expected };
        return beyond == 0;
    };
    for (auto paint = paints.crbegin(); paint != paints.crend(); ++paint) {
        const qint64 step = qMax<qint64>(1, (paint->second - paint->first) / 40);
        BestMatch closest;
        for (qint64 ms = paint->second; ms >= paint->first; ms -= step) {
            if (tryFrame(ms, closest))
                return best;
        }
        if (step == 1)
            continue;
        const qint64 around = closest.ms;
        for (qint64 ms = qMin(paint->second, around + step - 1); ms > qMax(paint->first - 1, around - step); --ms) {
            if (ms != around && tryFrame(ms, closest))
                return best;
        }
    }
    return best;
}

} // namespace

// A real render widget with the shipped shaders: its program builds, so no
// log is written, and what it draws and what the screen shows is the scene at
// the widget's own time, over every device pixel: run at several device
// pixel ratios (QT_SCALE_FACTOR), fractional ones too, where a last row or
// column left out, or a scene drawn for a size a pixel off, shows at the
// edges of the vignette.
class TestSceneWindow : public QObject
{
    Q_OBJECT

public:
    // The device pixel ratios the saver itself works with.
    static void initMain() { qtcompat::useWholeScreenScaleFactors(); }

private slots:
    void showsTheSceneAtItsOwnTime();
    void fullResolutionIsTheFrameRenderers_data();
    void fullResolutionIsTheFrameRenderers();
    void slowFramesStillShowTheScene();
};

void TestSceneWindow::showsTheSceneAtItsOwnTime()
{
    QFile::remove(expectedShaderLogPath());
    // The scene itself, at full resolution however busy the machine is.
    const PinnedResolution pinned(true);
    QElapsedTimer testClock;
    testClock.start();
    TimedWidget widget(testClock);
    // Odd sizes: at a ratio of 1.25 or 1.5 the framebuffer is a fractional
    // number of pixels rounded.
    widget.resize(121, 81);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QSize pixels = framebufferPixels(widget.size(), widget.devicePixelRatioF());
    // Let the scene move for a while: a frozen clock would show as a match at 0.
    QTRY_VERIFY(widget.paints.size() >= 3 && testClock.elapsed() > 600);
    QVERIFY(!QFile::exists(expectedShaderLogPath()));

    // Within the tolerance of the offscreen frames (see tst_sceneframes), with
    // 1 pixel in 100 allowed for the uncertain time: a ball moves at most
    // 2 units per unit of time, a few hundredths of a pixel per millisecond.
    const int tolerance = 2;
    const QImage framebuffer = widget.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const int allowed = framebuffer.width() * framebuffer.height() / 100;
    QCOMPARE(framebuffer.size(), pixels);
    BestMatch drawn = bestMatch(framebuffer, widget.paints.mid(widget.paints.size() - 1), tolerance);
    if (drawn.beyond > allowed) {
        const FrameDifference difference = compareFrames(framebuffer, drawn.expected, tolerance);
        QFAIL(qPrintable(QStringLiteral("the widget's frame is not the scene at %1 ms: %2 pixels off; see %3")
                             .arg(drawn.ms).arg(drawn.beyond)
                             .arg(saveMismatch(QStringLiteral("scene-window-framebuffer"), framebuffer, drawn.expected, difference))));
    }
    QVERIFY2(drawn.ms > 500, "the widget's clock does not run");
    qInfo("drawn frame: the scene at %lld ms, %d pixels beyond the tolerance", drawn.ms, drawn.beyond);

    // What the window system shows of the window, in device pixels: one of the
    // last frames presented.
    const QImage screen = widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), pixels);
    const BestMatch shown = bestMatch(screen, widget.paints.mid(qMax(0, widget.paints.size() - 8)), tolerance);
    if (shown.beyond > allowed) {
        const FrameDifference difference = compareFrames(screen, shown.expected, tolerance);
        QFAIL(qPrintable(QStringLiteral("the screen does not show the scene: %1 pixels off at best; see %2")
                             .arg(shown.beyond)
                             .arg(saveMismatch(QStringLiteral("scene-window-screen"), screen, shown.expected, difference))));
    }
    qInfo("shown frame: the scene at %lld ms, %d pixels beyond the tolerance", shown.ms, shown.beyond);
    QVERIFY(!QFile::exists(expectedShaderLogPath()));
}

// Full resolution, on a machine that keeps up or pinned with
// BLOBMERE_FULL_RESOLUTION on one that does not: the widget draws straight to
// its framebuffer, every pixel as the frame renderer draws the same moment.
void TestSceneWindow::fullResolutionIsTheFrameRenderers_data()
{
    QTest::addColumn<int>("paintDelayMs");
    QTest::addColumn<bool>("pin");

    QTest::newRow("keeps up") << 0 << false;
    QTest::newRow("slow, pinned") << 60 << true;
}

void TestSceneWindow::fullResolutionIsTheFrameRenderers()
{
    QFETCH(int, paintDelayMs);
    QFETCH(bool, pin);

    const PinnedResolution pinned(pin);
    QElapsedTimer testClock;
    testClock.start();
    TimedWidget widget(testClock);
    widget.paintDelayMs = paintDelayMs;
    widget.resize(121, 81);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QSize pixels = framebufferPixels(widget.size(), widget.devicePixelRatioF());
    // Enough frames for a slow widget to have left full resolution.
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints.size() >= 12, 20000);
    // The grab draws a frame of its own, the one compared below.
    const QImage framebuffer = widget.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    // Whether a machine keeps up is the machine's: one loaded by other work
    // may not, at this size, up to the grab's frame. AdaptiveScale's table
    // holds that one that keeps up stays at full resolution; here it is what
    // full resolution draws.
    if (!pin && widget.sceneSize() != pixels)
        QSKIP("this machine did not keep up with the repaint interval (busy?): the widget left full resolution");
    QCOMPARE(widget.sceneSize(), pixels);
    QCOMPARE(framebuffer.size(), pixels);
    // The widget asks for 4 samples a pixel, or none on a software renderer:
    // either way its pixels are the frame renderer's with both counts.
    OffscreenScene renderer(4);
    QVERIFY2(renderer.isValid(), qPrintable(renderer.errorString()));
    OffscreenScene withoutSamples(0);
    QVERIFY2(withoutSamples.isValid(), qPrintable(withoutSamples.errorString()));
    const QPair<qint64, qint64> paint = widget.paints.last();
    QImage closest;
    int closestBeyond = INT_MAX;
    for (qint64 ms = paint.first; ms <= paint.second; ++ms) {
        const QImage expected = renderer.render(pixels, animationTime(ms));
        if (expected == framebuffer) {
            const QImage single = withoutSamples.render(pixels, animationTime(ms));
            QVERIFY2(single == framebuffer,
                     qPrintable(QStringLiteral("the frame renderer without samples differs in %1 pixels; see %2")
                                    .arg(compareFrames(framebuffer, single, 0).beyond)
                                    .arg(saveMismatch(QStringLiteral("scene-no-samples"), framebuffer, single,
                                                      compareFrames(framebuffer, single, 0)))));
            return;
        }
        const int beyond = compareFrames(framebuffer, expected, 0).beyond;
        if (beyond < closestBeyond) {
            closestBeyond = beyond;
            closest = expected;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no frame of the frame renderer between %1 and %2 ms is the widget's: %3 pixels differ at best; see %4")
                         .arg(paint.first).arg(paint.second).arg(closestBeyond)
                         .arg(saveMismatch(QStringLiteral("scene-full-resolution"), framebuffer, closest,
                                           compareFrames(framebuffer, closest, 0)))));
}

// Frames slower than the repaint interval: the scene is drawn smaller and
// scaled up, and the widget, on the screen too, still shows the scene.
void TestSceneWindow::slowFramesStillShowTheScene()
{
    const PinnedResolution pinned(false);
    QElapsedTimer testClock;
    testClock.start();
    TimedWidget widget(testClock);
    widget.paintDelayMs = 60;
    widget.resize(121, 81);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QSize pixels = framebufferPixels(widget.size(), widget.devicePixelRatioF());
    QTRY_VERIFY_WITH_TIMEOUT(widget.sceneSize().width() < pixels.width(), 15000);

    QString why;
    const QImage framebuffer = widget.grabFramebuffer();
    QCOMPARE(framebuffer.size(), pixels);
    QVERIFY2(scenepixels::looksLikeScene(framebuffer, scenepixels::noBackground, &why), qPrintable(why));
    const int painted = widget.paints.size();
    QTRY_VERIFY(widget.paints.size() > painted + 1);
    const QImage screen = widget.screen()->grabWindow(widget.winId()).toImage();
    QCOMPARE(screen.size(), pixels);
    QVERIFY2(scenepixels::looksLikeScene(screen, scenepixels::noBackground, &why), qPrintable(why));
    QVERIFY(widget.sceneSize().width() < pixels.width());
}

QTEST_MAIN(TestSceneWindow)
#include "tst_scenewindow.moc"
