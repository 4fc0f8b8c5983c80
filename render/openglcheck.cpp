#include "render/openglcheck.h"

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

QString missingForScene(const OpenGLFacts &facts)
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
    if (!facts.programBuilt)
        return QStringLiteral("the scene's shader program does not build");
    return QString();
}

namespace {

QByteArray knownRenderer;
bool rendererKnown = false;

void rememberRenderer(const QByteArray &renderer)
{
    knownRenderer = renderer;
    rendererKnown = true;
}

} // namespace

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

OpenGLFacts queryOpenGL(QScreen *screen)
{
    QOpenGLContext context;
    if (screen)
        context.setScreen(screen);
    QOffscreenSurface surface(screen ? screen : QGuiApplication::primaryScreen());
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return OpenGLFacts();
    OpenGLFacts facts = describeContext(&context);
    rememberRenderer(facts.renderer);
    // Only where shaders exist: without them Qt's shader calls go through
    // null function pointers.
    if (facts.majorVersion >= 2 && facts.shaderPrograms) {
        QOpenGLShaderProgram program;
        facts.programBuilt = buildSceneProgram(&program);
        if (!facts.programBuilt)
            writeShaderLog(shaderLogPath(), program.log());
        program.release();
    }
    context.doneCurrent();
    return facts;
}

QByteArray processRenderer()
{
    if (rendererKnown)
        return knownRenderer;
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (context.create() && context.makeCurrent(&surface)) {
        rememberRenderer(describeContext(&context).renderer);
        context.doneCurrent();
    } else {
        rememberRenderer(QByteArray());
    }
    return knownRenderer;
}

bool openGLAvailable(QScreen *screen)
{
    const QString missing = missingForScene(queryOpenGL(screen));
    if (missing.isEmpty())
        return true;
    reportSceneUnavailable(missing);
    return false;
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
