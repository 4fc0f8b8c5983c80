#ifndef SCENEUPSCALER_H
#define SCENEUPSCALER_H

#include <QOpenGLFunctions>
#include <QScopedPointer>
#include <QSize>

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QvGeometry;
struct SceneDescription;

// The scene drawn at a lower resolution and scaled up: the render widget
// draws it into a framebuffer of the smaller size, which is then drawn over
// the widget's own framebuffer with linear filtering. It only draws; the
// size comes from the widget's FrameClock. The upscaling pass places its
// square with the scene's own vertex shader.
//
// The OpenGL objects belong to the widget's context: initialize and
// releaseResources run with it current.
class SceneUpscaler : protected QOpenGLFunctions
{
public:
    explicit SceneUpscaler(const SceneDescription &scene);
    ~SceneUpscaler();

    // After the context is (re)made: forgets objects of an earlier context
    // and builds the upscaling program, unless the widget is pinned to full
    // resolution (then nothing is ever scaled).
    void initialize(bool pinned);
    // Frees the framebuffer and the program.
    void releaseResources();

    // Binds a framebuffer of size scene for the scene to be drawn into.
    // False when there is none (no framebuffer object or no upscaling
    // program): draw at full size.
    bool begin(const QSize &scene);
    // Draws what was drawn since begin over all of target, a framebuffer of
    // size full, and leaves target bound with a full-size viewport and
    // projection and the program that was current at begin.
    void finish(GLuint target, const QSize &full, QvGeometry *quad);

private:
    bool buildProgram();
    bool prepare(const QSize &scene);

    const SceneDescription &description;
    QScopedPointer<QOpenGLFramebufferObject> framebuffer;
    QScopedPointer<QOpenGLShaderProgram> upscale;
    GLint sceneProgram = 0;
    bool unavailable = false;
};

#endif // SCENEUPSCALER_H
