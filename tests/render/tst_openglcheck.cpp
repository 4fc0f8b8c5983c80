#include "render/openglcheck.h"
#include "render/scene.h"

#include <QGuiApplication>
#include <QtTest>

Q_DECLARE_METATYPE(OpenGLFacts)

namespace {

OpenGLFacts facts(int major, int minor, bool shaders, bool framebuffers, bool program)
{
    OpenGLFacts result;
    result.contextCreated = true;
    result.majorVersion = major;
    result.minorVersion = minor;
    result.shaderPrograms = shaders;
    result.framebufferObjects = framebuffers;
    result.programBuilt = program;
    return result;
}

} // namespace

// Whether the scene can be drawn, decided from what a context offers; the
// driver shapes themselves are tried on Mesa in tests/saver/tst_drivers.
class TestOpenGLCheck : public QObject
{
    Q_OBJECT

private slots:
    void missingForScene_data()
    {
        QTest::addColumn<OpenGLFacts>("facts");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no context") << OpenGLFacts() << "no OpenGL context";
        QTest::newRow("generic Windows driver, 1.1")
            << facts(1, 1, false, false, false) << "OpenGL 1.1, the scene needs 2.0";
        QTest::newRow("1.5 with shader extensions")
            << facts(1, 5, true, true, true) << "OpenGL 1.5, the scene needs 2.0";
        QTest::newRow("2.0 without shaders")
            << facts(2, 0, false, true, false) << "no shader programs in OpenGL 2.0";
        QTest::newRow("2.1 without framebuffer objects")
            << facts(2, 1, true, false, true) << "no framebuffer objects in OpenGL 2.1";
        QTest::newRow("program does not build")
            << facts(4, 5, true, true, false) << "the scene's shader program does not build";
        QTest::newRow("2.0, everything") << facts(2, 0, true, true, true) << QString();
        QTest::newRow("4.5 compatibility") << facts(4, 5, true, true, true) << QString();
    }

    void missingForScene()
    {
        QFETCH(OpenGLFacts, facts);
        QFETCH(QString, missing);
        QCOMPARE(::missingForScene(facts), missing);
        // Before the program is tried, only what the context lacks counts.
        const bool programOnly = missing == QLatin1String("the scene's shader program does not build");
        QCOMPARE(::missingForContext(facts), programOnly ? QString() : missing);
    }

    // The test's own display: Mesa's full driver draws the scene.
    void thisDisplayDrawsTheScene()
    {
        const OpenGLFacts found = queryOpenGL(metaballsScene());
        QVERIFY(found.contextCreated);
        QVERIFY(found.shaderPrograms);
        QVERIFY(found.framebufferObjects);
        QVERIFY(found.programBuilt);
        QCOMPARE(::missingForScene(found), QString());
    }

    // The run's one look at the display: what a context offers, the
    // program left to the render widgets, and the same answer every time.
    void theProbeLooksOnce()
    {
        const OpenGLFacts &first = probeOpenGL();
        QVERIFY(first.contextCreated);
        QVERIFY(!first.programBuilt);
        QCOMPARE(::missingForContext(first), QString());
        QVERIFY(!first.renderer.isEmpty());
        QCOMPARE(&probeOpenGL(), &first);
    }
};

QTEST_MAIN(TestOpenGLCheck)
#include "tst_openglcheck.moc"
