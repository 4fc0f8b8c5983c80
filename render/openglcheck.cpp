#include "render/openglcheck.h"

#include "platform/phasetrace.h"
#include "render/scenedraw.h"
#include "render/shaderlog.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QScreen>

#include <cstdio>

QString missingForContext(const OpenGLFacts &facts)
{
    if (!facts.contextCreated)
        return QStringLiteral("no OpenGL context");
    if (facts.majorVersion < 2) {
        return QStringLiteral("OpenGL %1.%2, the scene needs 2.0")
            .arg(facts.majorVersion).arg(facts.minorVersion);
    }
    if (!facts.shaderPrograms)
        return QStringLiteral("no shader programs in OpenGL %1.%2")
            .arg(facts.majorVersion).arg(facts.minorVersion);
    if (!facts.framebufferObjects)
        return QStringLiteral("no framebuffer objects in OpenGL %1.%2")
            .arg(facts.majorVersion).arg(facts.minorVersion);
    return QString();
}

QString missingForScene(const OpenGLFacts &facts)
{
    const QString missing = missingForContext(facts);
    if (!missing.isEmpty())
        return missing;
    if (!facts.programBuilt)
        return QStringLiteral("the scene's shader program does not build");
    return QString();
}

OpenGLFacts describeContext(QOpenGLContext *context)
{
    OpenGLFacts facts;
    facts.contextCreated = true;
    // The version the driver gives, not the one the format asked for.
    const QSurfaceFormat format = context->format();
    facts.majorVersion = format.majorVersion();
    facts.minorVersion = format.minorVersion();
    facts.shaderPrograms = QOpenGLShaderProgram::hasOpenGLShaderPrograms(context);
    facts.framebufferObjects = QOpenGLFramebufferObject::hasOpenGLFramebufferObjects();
    facts.renderer = QByteArray(reinterpret_cast<const char *>(context->functions()->glGetString(GL_RENDERER)));
    return facts;
}

namespace {

// Makes a context as a render widget's on screen, describes it, and while it
// is current calls inContext with the facts; no facts when there is no
// context.
template<typename InContext>
OpenGLFacts withContext(QScreen *screen, InContext inContext)
{
    QOpenGLContext context;
    if (screen)
        context.setScreen(screen);
    QOffscreenSurface surface(screen ? screen : QGuiApplication::primaryScreen());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return OpenGLFacts();
    OpenGLFacts facts = describeContext(&context);
    inContext(facts);
    context.doneCurrent();
    return facts;
}

} // namespace

const OpenGLFacts &probeOpenGL(QScreen *screen)
{
    static const OpenGLFacts facts = [screen] {
        const OpenGLFacts found = withContext(screen, [](OpenGLFacts &) {});
        phasetrace::mark("opengl checked");
        return found;
    }();
    return facts;
}

OpenGLFacts queryOpenGL(const SceneDescription &scene, QScreen *screen)
{
    return withContext(screen, [&scene](OpenGLFacts &facts) {
        // Only where shaders exist: without them Qt's shader calls go
        // through null function pointers.
        if (facts.majorVersion < 2 || !facts.shaderPrograms)
            return;
        QOpenGLShaderProgram program;
        facts.programBuilt = buildSceneProgram(&program, scene);
        if (!facts.programBuilt)
            writeShaderLog(shaderLogPath(), program.log());
        program.release();
    });
}

void reportSceneUnavailable(const QString &missing)
{
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    std::fprintf(stderr, "%s: cannot draw the scene, %s\n",
                 qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                 qPrintable(missing));
}
