#include "render/sceneupscaler.h"

#include "platform/phasetrace.h"
#include "render/scene.h"
#include "render/scenedraw.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QVector2D>

SceneUpscaler::SceneUpscaler(const SceneDescription &scene)
    : description(scene)
{
}

SceneUpscaler::~SceneUpscaler() = default;

// The upscaling program is built with the context, not on the first slow
// frame: compiling it then would make a frame that is already late later
// still.
void SceneUpscaler::initialize(bool pinned)
{
    initializeOpenGLFunctions();
    releaseResources();
    unavailable = pinned || !buildProgram();
}

bool SceneUpscaler::buildProgram()
{
    upscale.reset(new QOpenGLShaderProgram);
    if (!(upscale->addShaderFromSourceFile(QOpenGLShader::Vertex, description.vertexShader)
          && upscale->addShaderFromSourceFile(QOpenGLShader::Fragment, QStringLiteral(":/upscale.glsl"))
          && upscale->link())) {
        upscale.reset();
        return false;
    }
    phasetrace::mark("upscale program built");
    return true;
}

void SceneUpscaler::releaseResources()
{
    upscale.reset();
    framebuffer.reset();
}

bool SceneUpscaler::prepare(const QSize &scene)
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

bool SceneUpscaler::begin(const QSize &scene)
{
    if (!prepare(scene))
        return false;
    glGetIntegerv(GL_CURRENT_PROGRAM, &sceneProgram);
    framebuffer->bind();
    return true;
}

void SceneUpscaler::finish(GLuint target, const QSize &full, QvGeometry *quad)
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
