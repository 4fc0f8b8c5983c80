#include "framerender/offscreenscene.h"
#include "sceneimages.h"
#include "scenereference.h"

#include <QFile>
#include <QResource>
#include <QtTest>

// Frames drawn by the shipped shaders, through the saver's drawing code,
// against the scene computed on the CPU.
class TestSceneFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shadersAreUncompressedAtTheRoot_data();
    void shadersAreUncompressedAtTheRoot();
    void matchesTheReference_data();
    void matchesTheReference();
    void sampleCount_data();
    void sampleCount();
    void framebufferSamplesChangeNoPixel_data();
    void framebufferSamplesChangeNoPixel();

private:
    QScopedPointer<OffscreenScene> scene;
};

void TestSceneFrames::initTestCase()
{
    scene.reset(new OffscreenScene);
    QVERIFY2(scene->isValid(), qPrintable(scene->errorString()));
    qInfo("renderer: %s, %d samples", qPrintable(scene->rendererName()), scene->samples());
}

void TestSceneFrames::shadersAreUncompressedAtTheRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("opening");
    QTest::newRow("vertex") << metaballsScene().vertexShader << QByteArray("#ifdef GL_ES");
    QTest::newRow("fragment") << metaballsScene().fragmentShader << QByteArray("#ifdef GL_ES");
}

void TestSceneFrames::shadersAreUncompressedAtTheRoot()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, opening);
    const QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A comment may come first: the fragment shader's opens with the
    // licence notice of the shader it follows.
    QByteArray text = file.readAll();
    while (text.startsWith("//") || text.startsWith("\n"))
        text = text.mid(text.indexOf('\n') + 1);
    QVERIFY(text.startsWith(opening));
    QVERIFY(!text.contains("#version"));
}

// The GPU's sin, sqrt and pow need not round as the C library does. A last-
// bit difference moves a channel by at most a step after the 8-bit conversion
// and the gamma curve, hence 2 steps; and it can flip the march's stop test on
// a ray that grazes a surface, so a few silhouette pixels may differ more: at
// most 1 in 200. Missing or extra samples, or any wrong constant, change far
// more pixels than that (sampleCount checks that the test tells 1 sample from 4).
static const int channelTolerance = 2;

static int allowedOutliers(const QSize &size)
{
    return size.width() * size.height() / 200;
}

static bool matches(const QImage &rendered, const QImage &expected, int *beyond = nullptr)
{
    const FrameDifference difference = compareFrames(rendered, expected, channelTolerance);
    if (beyond)
        *beyond = difference.beyond;
    return difference.beyond <= allowedOutliers(expected.size());
}

static void verifyFrame(const QImage &rendered, const QImage &expected)
{
    const FrameDifference difference = compareFrames(rendered, expected, channelTolerance);
    if (difference.beyond > allowedOutliers(expected.size())) {
        QString name = QStringLiteral("scene-%1-%2").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                                        QString::fromLatin1(QTest::currentDataTag()));
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]+")), QStringLiteral("_"));
        const QString saved = saveMismatch(name, rendered, expected, difference);
        QFAIL(qPrintable(QStringLiteral("%1 of %2 pixels differ by more than %3 (largest %4); see %5")
                             .arg(difference.beyond).arg(expected.width() * expected.height())
                             .arg(channelTolerance).arg(difference.largest).arg(saved)));
    }
}

void TestSceneFrames::matchesTheReference_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("time");
    const QSize wide(128, 72), tall(60, 100), tiny(24, 16);
    QTest::newRow("wide, time 0") << wide << 0.0f;
    QTest::newRow("wide, after 3.5 s") << wide << 1.75f;
    // Late in a run every ball's phase rests on the last bits of its hash
    // times a large time: this row checks the GPU's arithmetic hardest.
    QTest::newRow("wide, after 2 h") << wide << 3600.0f;
    QTest::newRow("tall, after 9 s") << tall << 4.5f;
    QTest::newRow("tall, after 2 h") << tall << 3600.0f;
    QTest::newRow("tiny preview, after 1 min") << tiny << 30.0f;
}

void TestSceneFrames::matchesTheReference()
{
    QFETCH(QSize, size);
    QFETCH(float, time);
    const QImage rendered = scene->render(size, time);
    QCOMPARE(rendered.size(), size);
    verifyFrame(rendered, SceneReference::frame(size, time));
}

// HW_PERFORMANCE is never defined by the saver; defined, it chooses the
// sample count. The reference with the other count must not pass.
void TestSceneFrames::sampleCount_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<int>("aa");
    QTest::newRow("not defined (as shipped)") << QByteArray() << 1;
    QTest::newRow("defined as 0") << QByteArray("#define HW_PERFORMANCE 0\n") << 1;
    QTest::newRow("defined as 1") << QByteArray("#define HW_PERFORMANCE 1\n") << 2;
    QTest::newRow("defined as 7") << QByteArray("#define HW_PERFORMANCE 7\n") << 2;
}

void TestSceneFrames::sampleCount()
{
    QFETCH(QByteArray, definition);
    QFETCH(int, aa);
    QFile file(metaballsScene().fragmentShader);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(scene->useFragmentSource(definition + file.readAll()), qPrintable(scene->errorString()));

    const QSize size(96, 54);
    const float time = 2.0f;
    const QImage rendered = scene->render(size, time);
    QVERIFY2(scene->useFragmentSource(), qPrintable(scene->errorString()));

    int beyond = 0;
    QVERIFY2(!matches(rendered, SceneReference::frame(size, time, 3 - aa), &beyond),
             "the frame does not tell one sample from four");
    qInfo("with %d samples per axis instead of %d: %d pixels differ", 3 - aa, aa, beyond);
    verifyFrame(rendered, SceneReference::frame(size, time, aa));
}

// The square covers every pixel whole, so all of a pixel's samples take the
// same fragment's colour: a framebuffer with 4 samples a pixel and one
// without give the same frames, which is why the render widget asks for
// none on a software renderer.
void TestSceneFrames::framebufferSamplesChangeNoPixel_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("time");

    for (const float time : { 1.0f, 6.55f, 12.1f }) {
        QTest::addRow("640x360 at %.2f", double(time)) << QSize(640, 360) << time;
        QTest::addRow("121x81 at %.2f", double(time)) << QSize(121, 81) << time;
    }
}

void TestSceneFrames::framebufferSamplesChangeNoPixel()
{
    QFETCH(QSize, size);
    QFETCH(float, time);
    OffscreenScene withoutSamples(0);
    QVERIFY2(withoutSamples.isValid(), qPrintable(withoutSamples.errorString()));

    const QImage four = scene->render(size, time);
    const QImage none = withoutSamples.render(size, time);
    QCOMPARE(withoutSamples.samples(), 0);
    QVERIFY(scene->samples() > 1);
    const int differing = compareFrames(four, none, 0).beyond;
    if (differing != 0) {
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ; see %2")
                             .arg(differing)
                             .arg(saveMismatch(QStringLiteral("samples-%1").arg(double(time)), none, four,
                                               compareFrames(none, four, 0)))));
    }
}

QTEST_MAIN(TestSceneFrames)
#include "tst_sceneframes.moc"
