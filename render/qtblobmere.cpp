#include "render/qtblobmere.h"

#include "platform/phasetrace.h"
#include "render/animationtime.h"
#include "render/frameclock.h"
#include "render/framepace.h"
#include "render/openglcheck.h"
#include "render/qvgeometryrectangle.h"
#include "render/samplecount.h"
#include "render/scaledscene.h"
#include "render/scenedraw.h"
#include "render/scenesize.h"
#include "render/shaderlog.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>
#include <QTimerEvent>

QtBlobmere::QtBlobmere(QWidget *parent)
    : QOpenGLWidget(parent)
    , logFilePath(shaderLogPath())
    , frameClock(new FrameClock(this, [this] { frameWanted(); }))
{
    animationClock.start();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Four samples a pixel, where they cost little; none on a software
    // renderer, where they change no pixel of the scene (samplecount.h).
    QSurfaceFormat surfaceFormat = format();
    surfaceFormat.setSamples(sceneSampleCount(processRenderer()));
    setFormat(surfaceFormat);

    quad.reset(new QvGeometryRectangle(this));
    scaledScene.reset(new ScaledScene(AdaptiveScale::pinnedByEnvironment(), frameClock->intervalMs()));
    connect(FramePace::instance(), &FramePace::intervalChanged, this,
            [this](int ms) { scaledScene->setIntervalMs(ms); });
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] { scaledScene->framePresented(); });
}

QtBlobmere::~QtBlobmere()
{
    phasetrace::mark("window destroying");
    // No frame may be asked of what is freed below, whatever the base
    // classes' teardown sends the widget.
    delete frameClock;
    // The context goes with the base class, after everything is freed here.
    if (context())
        disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    // The program and buffers belong to this widget's context: free them there.
    makeCurrent();
    scaledScene.reset();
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
    scaledScene->releaseResources();
    shaderProgram.reset();
    quad.reset(new QvGeometryRectangle(this));
    doneCurrent();
}

void QtBlobmere::setInSight(bool seen)
{
    frameClock->setInSight(seen);
}

void QtBlobmere::frameWanted()
{
    scaledScene->frameWanted();
    update();
}

// Any timer of the widget's asks for a frame; its own frames come from its
// clock.
void QtBlobmere::timerEvent(QTimerEvent *)
{
    update();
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
    // nothing of the scene may be set up in it. The program is tried below.
    OpenGLFacts facts = describeContext(context());
    facts.programBuilt = true;
    const QString missing = missingForScene(facts);
    if (!missing.isEmpty()) {
        giveUpDrawing(missing);
        return;
    }
    enableSceneState(this);

    quad->initialize();
    scaledScene->initialize();
    setupProjection();
    loadShaders();
    phasetrace::mark("shader linked");
    if (!shaderProgram->isLinked()) {
        giveUpDrawing(QStringLiteral("the scene's shader program does not build"));
        return;
    }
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

void QtBlobmere::setupProjection()
{
    loadPixelProjection(framebufferSize());
}

void QtBlobmere::resizeGL(int, int)
{
    const QSize pixels = framebufferSize();
    glViewport(0, 0, pixels.width(), pixels.height());
    setupProjection();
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
    scaledScene->paintStarting();
    const QSize pixels = framebufferSize();
    // Qt sets the viewport before each paint, to the size times the ratio cut
    // to whole pixels: at a ratio of 1.5 an odd width leaves the framebuffer's
    // last column (and an odd height its top row) outside it, never drawn.
    glViewport(0, 0, pixels.width(), pixels.height());
    const float time = animationTime(animationClock.elapsed());
    phasetrace::mark("frame", time);
    // Uniforms of a program that failed to build would change nothing, and Qt
    // would complain about each one on every frame.
    const bool linked = shaderProgram->isLinked();
    const QSize scene = scaledScene->sceneSize(pixels);
    if (scene != pixels && linked && scaledScene->begin(scene)) {
        setSceneUniforms(shaderProgram.data(), scene, time);
        drawOverSurface(quad.data(), scene);
        scaledScene->finish(defaultFramebufferObject(), pixels, quad.data());
        drawnSceneSize = scene;
    } else {
        if (linked)
            setSceneUniforms(shaderProgram.data(), pixels, time);
        drawOverSurface(quad.data(), pixels);
        drawnSceneSize = pixels;
    }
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
    if (!buildSceneProgram(shaderProgram.data()))
        writeShaderLog(logFilePath, shaderProgram->log());
}
