#include "render/scaledscene.h"

#include "platform/phasetrace.h"
#include "render/scenedraw.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QVector2D>

ScaledScene::ScaledScene(bool pinned, double intervalMs)
    : scale(pinned, intervalMs)
{
    clock.start();
}

ScaledScene::~ScaledScene() = default;

// The upscaling program is built with the context, not on the first slow
// frame: compiling it then would make a frame that is already late later
// still. A widget pinned to full resolution never scales.
void ScaledScene::initialize()
{
    initializeOpenGLFunctions();
    releaseResources();
    unavailable = scale.isPinned() || !buildProgram();
}

bool ScaledScene::buildProgram()
{
    upscale.reset(new QOpenGLShaderProgram);
    if (!(upscale->addShaderFromSourceFile(QOpenGLShader::Vertex, QStringLiteral(":/vertex.glsl"))
          && upscale->addShaderFromSourceFile(QOpenGLShader::Fragment, QStringLiteral(":/upscale.glsl"))
          && upscale->link())) {
        upscale.reset();
        return false;
    }
    phasetrace::mark("upscale program built");
    return true;
}

void ScaledScene::releaseResources()
{
    upscale.reset();
    framebuffer.reset();
}

void ScaledScene::frameWanted()
{
    wantedNs = clock.nsecsElapsed();
}

void ScaledScene::paintStarting()
{
    frameStartNs = wantedNs >= 0 ? wantedNs : clock.nsecsElapsed();
    wantedNs = -1;
}

void ScaledScene::framePresented()
{
    if (frameStartNs < 0)
        return;
    scale.addFrame(double(clock.nsecsElapsed() - frameStartNs) / 1e6);
    frameStartNs = -1;
}

bool ScaledScene::prepare(const QSize &scene)
{
    if (unavailable)
        return false;
    if (framebuffer && framebuffer->size() == scene)
        return true;
    framebuffer.reset();
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        unavailable = true;
        return false;
    }
    framebuffer.reset(new QOpenGLFramebufferObject(scene));
    if (!framebuffer->isValid()) {
        framebuffer.reset();
        unavailable = true;
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, framebuffer->texture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool ScaledScene::begin(const QSize &scene)
{
    if (!prepare(scene))
        return false;
    glGetIntegerv(GL_CURRENT_PROGRAM, &sceneProgram);
    framebuffer->bind();
    glViewport(0, 0, scene.width(), scene.height());
    loadPixelProjection(scene);
    return true;
}

void ScaledScene::finish(GLuint target, const QSize &full, QvGeometry *quad)
{
    // release() also tells Qt that its framebuffer object is no longer bound;
    // the context's default framebuffer need not be the widget's.
    framebuffer->release();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, full.width(), full.height());
    loadPixelProjection(full);
    upscale->bind();
    upscale->setUniformValue("frame", 0);
    upscale->setUniformValue("targetSize", QVector2D(full.width(), full.height()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, framebuffer->texture());
    // The frame is opaque and replaces what is there: blending would only
    // read every pixel of the target back for nothing, and multisampling
    // multiply a software renderer's work, when one colour per pixel is all
    // the frame has.
    glDisable(GL_BLEND);
    glDisable(GL_MULTISAMPLE);
    drawOverSurface(quad, full);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(GLuint(sceneProgram));
}
