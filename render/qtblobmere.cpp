#include "render/qtblobmere.h"

#include "platform/phasetrace.h"
#include "render/animationtime.h"
#include "render/framecost.h"
#include "render/frameclock.h"
#include "render/openglcheck.h"
#include "render/qvgeometryrectangle.h"
#include "render/samplecount.h"
#include "render/scene.h"
#include "render/scenedraw.h"
#include "render/scenesize.h"
#include "render/sceneupscaler.h"
#include "render/shaderlog.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>

QtBlobmere::QtBlobmere(QWidget *parent, const SceneDescription &scene)
    : QOpenGLWidget(parent)
    , scene(scene)
    , logFilePath(shaderLogPath())
    , frameClock(new FrameClock(this, [this] { update(); }))
{
    animationClock.start();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Four samples a pixel, where they cost little; none on a software
    // renderer, where they change no pixel of the scene (samplecount.h).
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setSamples(sceneSampleCount(probeOpenGL().renderer));
    setFormat(surfaceFormat);

    quad.reset(new QvGeometryRectangle(this));
    upscaler.reset(new SceneUpscaler(scene));
    connect(this, &QOpenGLWidget::frameSwapped, frameClock, &FrameClock::framePresented);
}

QtBlobmere::~QtBlobmere()
{
    phasetrace::mark("window destroying");
    // No frame may be asked of what is freed below, whatever the base
    // classes' teardown sends the widget.
    delete frameClock;
    frameClock = nullptr;
    // The context goes with the base class, after everything is freed here.
    if (context())
        disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    // The program and buffers belong to this widget's context: free them there.
    makeCurrent();
    upscaler.reset();
    shaderProgram.reset();
    quad.reset();
    doneCurrent();
}

bool QtBlobmere::canDraw() const
{
    return drawable;
}

// A context can go before the widget: Qt makes a new one when the widget
// moves to another top-level window, and after a lost context. Its program
// and buffers go with it, and initializeGL makes them anew in the next one.
void QtBlobmere::freeContextResources()
{
    makeCurrent();
    upscaler->releaseResources();
    shaderProgram.reset();
    quad.reset(new QvGeometryRectangle(this));
    doneCurrent();
}

void QtBlobmere::setInSight(bool seen)
{
    frameClock->setInSight(seen);
}

QSize QtBlobmere::minimumSizeHint() const
{
    return minimumSceneSize(logicalDpiX(), logicalDpiY());
}

QSize QtBlobmere::sizeHint() const
{
    return preferredSceneSize(minimumSizeHint());
}

void QtBlobmere::initializeGL()
{
    phasetrace::mark("initializeGL");
    initializeOpenGLFunctions();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &QtBlobmere::freeContextResources, Qt::UniqueConnection);
    // The clock runs however often the context is made anew; it keeps a
    // widget that cannot draw black until its owner replaces it.
    frameClock->start();
    // A context without shaders has no functions behind Qt's shader calls:
    // nothing of the scene may be set up in it. The program is tried below,
    // here only: this build is the one that says whether it builds.
    const OpenGLFacts facts = describeContext(context());
    renderer = facts.renderer;
    const QString missing = missingForContext(facts);
    if (!missing.isEmpty()) {
        giveUpDrawing(missing);
        return;
    }
    enableSceneState(this);

    quad->initialize();
    upscaler->initialize(frameClock->adaptiveScale().isPinned());
    loadShaders();
    phasetrace::mark("shader linked");
    if (!shaderProgram->isLinked())
        giveUpDrawing(QStringLiteral("the scene's shader program does not build"));
}

void QtBlobmere::giveUpDrawing(const QString &missing)
{
    reportSceneUnavailable(missing);
    if (!drawable)
        return;
    drawable = false;
    QMetaObject::invokeMethod(this, &QtBlobmere::cannotDraw, Qt::QueuedConnection);
}

// The framebuffer is the widget's size in device pixels; on a high-density
// screen that is larger than width() x height(), and the shader must be told
// the real size for the scene to fill the widget.
QSize QtBlobmere::framebufferSize() const
{
    return framebufferPixels(size(), devicePixelRatioF());
}

void QtBlobmere::paintGL()
{
    // Qt draws a frame when it first sizes the widget, inside show(), before
    // the window is on the screen. That frame is never presented: Qt paints
    // and flushes a window only once it is mapped, and the first exposure
    // draws another. Skipping it brings the first frame on the screen a whole
    // frame sooner. (A widget never shown has no window yet, and draws: a
    // grab of it still works.)
    const QWidget *top = window();
    if (top->windowHandle() && !top->testAttribute(Qt::WA_Mapped))
        return;
    if (!drawable) {
        // Black, never the undrawn framebuffer's white, until the owner
        // puts its stand-in in this widget's place.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const QSize pixels = framebufferSize();
    if (!painted)
        frameClock->expectFrameCost(expectedFrameMs(renderer, pixels, scene.softwareNsPerPixel,
                                                    softwareRendererThreads()));
    frameClock->paintStarting();
    // The scene goes straight into the widget's framebuffer, or into a
    // smaller one that is then scaled up over it.
    const QSize wanted = frameClock->sceneSize(pixels);
    const bool scaled = wanted != pixels && upscaler->begin(wanted);
    const QSize drawn = scaled ? wanted : pixels;
    // Qt sets the viewport before each paint, to the size times the ratio cut
    // to whole pixels: at a ratio of 1.5 an odd width leaves the framebuffer's
    // last column (and an odd height its top row) outside it, never drawn.
    glViewport(0, 0, drawn.width(), drawn.height());
    loadPixelProjection(drawn);
    const float time = animationTime(animationClock.elapsed());
    phasetrace::mark("frame", time);
    setSceneUniforms(shaderProgram.data(), scene.uniforms(drawn, time));
    drawOverSurface(quad.data(), drawn);
    if (scaled)
        upscaler->finish(defaultFramebufferObject(), pixels, quad.data());
    drawnSceneSize = drawn;
    if (!painted) {
        painted = true;
        const QPoint origin = mapTo(window(), QPoint(0, 0));
        phasetrace::mark("first paint", origin.x(), origin.y(), width(), height());
    }
}

void QtBlobmere::loadShaders()
{
    makeCurrent();
    shaderProgram.reset(new QOpenGLShaderProgram(this));
    if (!buildSceneProgram(shaderProgram.data(), scene))
        writeShaderLog(logFilePath, shaderProgram->log());
}
