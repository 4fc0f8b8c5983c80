#include "render/qvgeometryrectangle.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QtTest>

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

    // Drawn under identity matrices with the fixed-function pipeline, the
    // square covers exactly the middle half of a 16 x 16 target, and leaves
    // no client array enabled and no buffer bound. A second initialisation,
    // as after a new context, draws the same. (The shaders use no texture
    // coordinates: what the buffers hold matters only as what is drawn.)
    void drawCoversTheSquareAndCleansUp()
    {
        QvGeometryRectangle rectangle(nullptr);
        for (int round = 0; round < 2; ++round) {
            rectangle.initialize();
            const QImage image = drawInto(rectangle);
            QCOMPARE(coveredArea(image), QRect(4, 4, 8, 8));
            QCOMPARE(coveredCount(image), 64);
        }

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
        QvGeometryRectangle rectangle(nullptr);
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
