#include "common/shaderlogpath.h"
#include "platform/qtcompat.h"
#include "probewidget.h"
#include "render/scenesize.h"
#include "trivialscene.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace {

// Pixels of image that the test shader did not paint as it would at their
// place (up to ten), the first of them reported when report is given; the
// image is then saved next to the test too. tolerance: in 8-bit steps.
int gradientMisses(const QImage &image, const char *report = nullptr, double tolerance = 1.0)
{
    const int w = image.width();
    const int h = image.height();
    int misses = 0;
    for (int y = 0; y < h && misses < 10; ++y) {
        for (int x = 0; x < w && misses < 10; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const double red = 255.0 * (x + 0.5) / w;
            const double green = 255.0 * (h - y - 0.5) / h;
            if (qBlue(pixel) != 255 || qAbs(qRed(pixel) - red) > tolerance || qAbs(qGreen(pixel) - green) > tolerance) {
                if (report)
                    qWarning("%s: pixel (%d, %d) of %dx%d is #%08x", report, x, y, w, h, pixel);
                ++misses;
            }
        }
    }
    if (misses && report) {
        const char *what = report;
        const QString name = QDir::current().absoluteFilePath(
            QStringLiteral("coverage-%1-%2x%3.png").arg(QLatin1String(what)).arg(w).arg(h));
        image.save(name);
        qWarning("%s saved as %s", what, qPrintable(name));
    }
    return misses;
}

// What the window system shows of the widget's window, in device pixels.
QImage windowPixels(QWidget &widget)
{
    return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The widget's projection and draw put the square over every pixel of its
// framebuffer, and tell the shader that framebuffer's size. The test shader
// paints (x / iWidth, y / iHeight, 1): blue marks coverage, red and green
// tell where the shader thought the pixel was.
// Full resolution while it lives, whatever the frames take: on a busy
// machine (a sanitized build, other tests beside it) frames come slower than
// the repaint interval, and the widget would draw the gradient smaller and
// scale it up, which no longer matches it pixel for pixel.
class FullResolution
{
public:
    FullResolution() { qputenv("BLOBMERE_FULL_RESOLUTION", "1"); }
    ~FullResolution() { qunsetenv("BLOBMERE_FULL_RESOLUTION"); }
};

} // namespace

class TestRenderWidget : public QObject
{
    Q_OBJECT

public:
    // The device pixel ratios the saver itself works with.
    static void initMain()
    {
        qtcompat::useWholeScreenScaleFactors();
        qputenv("BLOBMERE_TRACE", QDir::current().absoluteFilePath(QStringLiteral("phases.txt")).toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        QFile::remove(expectedShaderLogPath());
    }

    void squareCoversTheWidget()
    {
        const FullResolution fullResolution;
        ProbeWidget widget(trivialScene());
        showAndPaint(widget, QSize(200, 120));
        verifyCoverage(widget);

        // A resize, larger and of another shape, then smaller again.
        for (const QSize size : { QSize(131, 257), QSize(64, 40) }) {
            widget.resize(size);
            const int seen = widget.frames;
            QTRY_VERIFY(widget.frames > seen + 1);
            verifyCoverage(widget);
        }
    }

    // Frames slower than the repaint interval: the scene is drawn smaller,
    // of the same shape and told its own size, and scaled up over the whole
    // framebuffer. The gradient scaled up linearly is the gradient again,
    // but for the outer half pixel of the small frame, which the scaling
    // cannot extend beyond its edge.
    void slowFramesAreDrawnSmallerOverTheWholeWidget()
    {
        ProbeWidget widget(trivialScene());
        widget.paintDelayMs = 60;
        showAndPaint(widget, QSize(200, 120));
        const QSize pixels = framebufferPixels(widget.size(), widget.devicePixelRatioF());
        QTRY_VERIFY_WITH_TIMEOUT(widget.sceneSize().width() < pixels.width(), 15000);
        const QSize scene = widget.sceneSize();
        QVERIFY2(scene.width() * 8 >= pixels.width() - 4, "not below an eighth of the width");
        QVERIFY(qAbs(double(scene.width()) / scene.height() - double(pixels.width()) / pixels.height()) < 0.05);

        const QImage image = widget.grabFramebuffer();
        QCOMPARE(image.size(), pixels);
        QCOMPARE(widget.sceneSize(), scene);
        QCOMPARE(gradientMisses(image, "scaled", 1.0 + 127.5 / qMin(scene.width(), scene.height())), 0);
    }

    // The upscaling program is built with the context, before the first
    // frame: built on the first slow frame, it would make a frame that is
    // already late later still.
    void upscalingIsReadyBeforeTheFirstFrame()
    {
        QFile trace(QString::fromLocal8Bit(qgetenv("BLOBMERE_TRACE")));
        const qint64 earlier = trace.size();
        ProbeWidget widget(trivialScene());
        showAndPaint(widget);
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QVERIFY(trace.seek(earlier));
        const QByteArray phases = trace.readAll();
        // Line ends are the system's: a Windows build writes CR LF.
        const int built = phases.indexOf(" upscale program built\r\n") >= 0
            ? phases.indexOf(" upscale program built\r\n") : phases.indexOf(" upscale program built\n");
        const int frame = phases.indexOf(" frame ");
        QVERIFY2(built >= 0 && frame >= 0 && built < frame, phases.constData());
    }

    void keepsRepaintingOnItsTimer()
    {
        ProbeWidget widget(trivialScene());
        showAndPaint(widget, QSize(32, 32));
        const int seen = widget.frames;
        QTRY_VERIFY_WITH_TIMEOUT(widget.frames >= seen + 5, 5000);
    }

    void aBuiltProgramWritesNoLog()
    {
        ProbeWidget widget(trivialScene());
        showAndPaint(widget, QSize(32, 32));
        QVERIFY(!QFile::exists(expectedShaderLogPath()));
    }

    // Moved into another top-level window, the widget loses its context and
    // Qt makes a new one: the program and buffers are made again there, and
    // the square covers the widget as before.
    void drawsAgainInANewContext()
    {
        const FullResolution fullResolution;
        ProbeWidget widget(trivialScene());
        showAndPaint(widget, QSize(64, 40));
        QCOMPARE(widget.initializations, 1);
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(64, 40);
        widget.setParent(&window);
        widget.move(0, 0);
        window.show();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(widget.initializations, 2);
        const int seen = widget.frames;
        QTRY_VERIFY(widget.frames > seen + 1);
        QVERIFY(widget.canDraw());
        QCOMPARE(gradientMisses(widget.grabFramebuffer(), "new context"), 0);
        widget.setParent(nullptr);   // the window must not delete it
    }

    // An inch and a half by an inch at the screen's logical resolution, and
    // twice that as the preferred size.
    void sizeHintsFollowTheResolution()
    {
        ProbeWidget widget(trivialScene());
        const int dpi = qEnvironmentVariableIntValue("BLOBMERE_TEST_DPI");
        QVERIFY2(dpi > 0, "the test is registered once per resolution, BLOBMERE_TEST_DPI");
        QCOMPARE(widget.logicalDpiX(), dpi);
        QCOMPARE(widget.logicalDpiY(), dpi);

        const QMap<int, QPair<QSize, QSize>> expected = {
            { 96, { QSize(144, 96), QSize(288, 192) } },
            { 97, { QSize(145, 97), QSize(290, 194) } },
            { 120, { QSize(180, 120), QSize(360, 240) } },
        };
        QVERIFY(expected.contains(dpi));
        QCOMPARE(widget.minimumSizeHint(), expected[dpi].first);
        QCOMPARE(widget.sizeHint(), expected[dpi].second);
        QCOMPARE(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(widget.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }

private:
    // The framebuffer, and the window as the window system shows it, both in
    // device pixels: with a fractional ratio (1.25, 1.5) the sizes are
    // rounded, and the last row and column are where a viewport or a size
    // cut short shows.
    static void verifyCoverage(ProbeWidget &widget)
    {
        const QImage image = widget.grabFramebuffer();
        const qreal ratio = widget.devicePixelRatioF();
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        QCOMPARE(ratio, scale.isEmpty() ? 1.0 : scale.toDouble());
        const QSize pixels = framebufferPixels(widget.size(), ratio);
        QCOMPARE(image.size(), pixels);
        QCOMPARE(gradientMisses(image, "framebuffer"), 0);

        // Frames keep coming; one of them whole on the screen is enough.
        QImage shown;
        QDeadlineTimer deadline(5000);
        do {
            shown = windowPixels(widget);
            if (shown.size() == pixels && gradientMisses(shown) == 0)
                break;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        QCOMPARE(shown.size(), pixels);
        QCOMPARE(gradientMisses(shown, "window"), 0);
    }
};

QTEST_MAIN(TestRenderWidget)
#include "tst_renderwidget.moc"
