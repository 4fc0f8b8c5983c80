#include "render/qvgeometryrectangle.h"

#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QScopedPointer>
#include <QtTest>

#include <cstring>

namespace {

// Opens up the rectangle's buffers so their contents can be read back.
class RectangleProbe : public QvGeometryRectangle
{
public:
    RectangleProbe() : QvGeometryRectangle(nullptr) {}

    int count() const { return indexCount; }
    QOpenGLBuffer &positions() { return *vertexBuffer; }
    QOpenGLBuffer &texCoords() { return *texCoordBuffer; }
    QOpenGLBuffer &indices() { return *indexBuffer; }
};

int byteSize(QOpenGLBuffer &buffer)
{
    buffer.bind();
    const int size = buffer.size();
    buffer.release();
    return size;
}

template <typename T>
QVector<T> contents(QOpenGLBuffer &buffer)
{
    buffer.bind();
    QVector<T> values(buffer.size() / int(sizeof(T)));
    buffer.read(0, values.data(), values.size() * int(sizeof(T)));
    buffer.release();
    return values;
}

} // namespace

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        context.setFormat(format);
        QVERIFY(context.create());
        surface.setFormat(context.format());
        surface.create();
        QVERIFY(context.makeCurrent(&surface));
        gl = context.functions();
    }

    void cleanupTestCase()
    {
        context.doneCurrent();
    }

    void buffersHoldTheSquare()
    {
        RectangleProbe rectangle;
        QCOMPARE(rectangle.count(), 0);

        // A second initialisation, as after a new context, uploads the same.
        for (int round = 0; round < 2; ++round) {
            rectangle.initialize();
            QCOMPARE(rectangle.count(), 4);
            QCOMPARE(byteSize(rectangle.positions()), 64);
            QCOMPARE(byteSize(rectangle.texCoords()), 64);
            QCOMPARE(byteSize(rectangle.indices()), 16);
            QCOMPARE(contents<double>(rectangle.positions()),
                     QVector<double>({ -0.5, -0.5, -0.5, 0.5, 0.5, -0.5, 0.5, 0.5 }));
            QCOMPARE(contents<double>(rectangle.texCoords()),
                     QVector<double>({ 0, 1, 0, 0, 1, 1, 1, 0 }));
            QCOMPARE(contents<quint32>(rectangle.indices()), QVector<quint32>({ 0, 1, 2, 3 }));
        }
    }

    // Drawn under identity matrices with the fixed-function pipeline, the
    // square covers exactly the middle half of a 16 x 16 target, and leaves
    // no client array enabled and no buffer bound.
    void drawCoversTheSquareAndCleansUp()
    {
        RectangleProbe rectangle;
        rectangle.initialize();
        const QImage image = drawInto(rectangle);
        QCOMPARE(coveredArea(image), QRect(4, 4, 8, 8));
        QCOMPARE(coveredCount(image), 64);

        QVERIFY(!gl->glIsEnabled(GL_VERTEX_ARRAY));
        QVERIFY(!gl->glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        GLint binding = -1;
        gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &binding);
        QCOMPARE(binding, 0);
        gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &binding);
        QCOMPARE(binding, 0);
    }

    void drawBeforeInitializeDrawsNothing()
    {
        RectangleProbe rectangle;
        QCOMPARE(coveredCount(drawInto(rectangle)), 0);
        QVERIFY(!gl->glIsEnabled(GL_VERTEX_ARRAY));
        QVERIFY(!gl->glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }

private:
    QImage drawInto(QvGeometry &geometry)
    {
        QOpenGLFramebufferObject target(16, 16);
        target.bind();
        gl->glViewport(0, 0, 16, 16);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glUseProgram(0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1, 1, 1, 1);
        geometry.draw();
        target.release();
        return target.toImage();
    }

    static bool covered(const QImage &image, int x, int y)
    {
        return qRed(image.pixel(x, y)) > 127;
    }

    static int coveredCount(const QImage &image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += covered(image, x, y);
        return count;
    }

    static QRect coveredArea(const QImage &image)
    {
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (covered(image, x, y))
                    area |= QRect(x, y, 1, 1);
        return area;
    }

    QOpenGLContext context;
    QOffscreenSurface surface;
    QOpenGLFunctions *gl = nullptr;
};

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
