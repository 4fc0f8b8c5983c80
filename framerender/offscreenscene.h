#ifndef OFFSCREENSCENE_H
#define OFFSCREENSCENE_H

#include "render/scene.h"

#include <QImage>
#include <QOpenGLFunctions>
#include <QScopedPointer>
#include <QSize>
#include <QString>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QvGeometry;
struct SceneDescription;

// A scene drawn without a window: a compatibility context on an offscreen
// surface, a framebuffer of the wanted size, and the render widget's own
// square, projection, and the scene's shaders and uniforms from its
// description. Needs a QGuiApplication.
class OffscreenScene : protected QOpenGLFunctions
{
public:
    // samples: multisampling of the framebuffer; 4 is what the widget asks
    // for. scene: the metaballs unless another is given.
    explicit OffscreenScene(int samples = 4, const SceneDescription &scene = metaballsScene());
    ~OffscreenScene();

    bool isValid() const { return valid; }
    QString errorString() const { return error; }
    QString rendererName() const { return renderer; }
    int samples() const;

    // Replaces the program by one made of the scene's vertex shader and the
    // given fragment source (the scene's own when source is empty).
    bool useFragmentSource(const QByteArray &source = QByteArray());

    // Draws one frame at the given time and waits until the GPU is done.
    void draw(const QSize &pixels, float time);
    // The last frame drawn, top row first, opaque.
    QImage image();
    QImage render(const QSize &pixels, float time);

private:
    void resizeFramebuffer(const QSize &pixels);

    QScopedPointer<QOffscreenSurface> surface;
    QScopedPointer<QOpenGLContext> context;
    QScopedPointer<QOpenGLFramebufferObject> framebuffer;
    QScopedPointer<QvGeometry> quad;
    QScopedPointer<QOpenGLShaderProgram> program;
    const SceneDescription &scene;
    int requestedSamples;
    bool valid = false;
    QString error;
    QString renderer;
};

#endif // OFFSCREENSCENE_H
