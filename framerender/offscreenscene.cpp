#include "framerender/offscreenscene.h"

#include "render/qvgeometryrectangle.h"
#include "render/scenedraw.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>

OffscreenScene::OffscreenScene(int samples, const SceneDescription &scene)
    : scene(scene)
    , requestedSamples(samples)
{
    // The fixed-function matrices and client arrays need the compatibility
    // built-ins, as in the widget's default format.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);

    context.reset(new QOpenGLContext);
    context->setFormat(format);
    if (!context->create()) {
        error = QStringLiteral("no OpenGL context");
        return;
    }
    surface.reset(new QOffscreenSurface);
    surface->setFormat(context->format());
    surface->create();
    if (!context->makeCurrent(surface.data())) {
        error = QStringLiteral("cannot make the OpenGL context current");
        return;
    }
    initializeOpenGLFunctions();
    renderer = QString::fromLatin1(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));

    enableSceneState(this);
    quad.reset(new QvGeometryRectangle(nullptr));
    quad->initialize();
    valid = useFragmentSource();
}

OffscreenScene::~OffscreenScene()
{
    if (context && surface && context->makeCurrent(surface.data())) {
        program.reset();
        quad.reset();
        framebuffer.reset();
        context->doneCurrent();
    }
}

int OffscreenScene::samples() const
{
    return framebuffer ? framebuffer->format().samples() : requestedSamples;
}

bool OffscreenScene::useFragmentSource(const QByteArray &source)
{
    if (!context->makeCurrent(surface.data()))
        return false;
    program.reset(new QOpenGLShaderProgram);
    const bool built = buildSceneProgram(program.data(), scene, source);
    if (!built)
        error = QStringLiteral("the shader program did not build:\n") + program->log();
    return built;
}

void OffscreenScene::resizeFramebuffer(const QSize &pixels)
{
    if (framebuffer && framebuffer->size() == pixels)
        return;
    QOpenGLFramebufferObjectFormat format;
    format.setSamples(requestedSamples);
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    framebuffer.reset(new QOpenGLFramebufferObject(pixels, format));
}

void OffscreenScene::draw(const QSize &pixels, float time)
{
    context->makeCurrent(surface.data());
    resizeFramebuffer(pixels);
    framebuffer->bind();
    glViewport(0, 0, pixels.width(), pixels.height());
    loadPixelProjection(pixels);
    // Like the widget: no clear, the square covers every pixel.
    setSceneUniforms(program.data(), scene.uniforms(pixels, time));
    drawOverSurface(quad.data(), pixels);
    glFinish();
}

QImage OffscreenScene::image()
{
    if (!framebuffer)
        return QImage();
    context->makeCurrent(surface.data());
    return framebuffer->toImage().convertToFormat(QImage::Format_RGB32);
}

QImage OffscreenScene::render(const QSize &pixels, float time)
{
    draw(pixels, time);
    return image();
}
