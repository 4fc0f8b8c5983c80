#ifndef QTBLOBMERE_H
#define QTBLOBMERE_H

#include "render/scene.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScopedPointer>
#include <QString>

class QOpenGLShaderProgram;
class QvGeometry;
class FrameClock;
class SceneUpscaler;

// The drawing surface of every saver window: draws a frame whenever its
// FrameClock asks (every 25 ms, 50 on battery, while it can be seen), a
// square over the whole widget with the scene's shader program. A context
// that cannot draw the scene (found when Qt first makes one, or makes one
// anew: a second window, another screen, a lost context) turns it black, and
// it says so once through cannotDraw(), queued, so that its owner can put the
// designed stand-in in its place (scenechoice.h). Where frames come too
// slowly, and from the first frame on a renderer known to be slow, the scene
// is drawn at a lower resolution and scaled up (SceneUpscaler), unless
// BLOBMERE_FULL_RESOLUTION pins it. While no one can see it its clock asks
// for no frames; the animation clock runs on regardless, so the scene comes
// back where it would have been.
class QtBlobmere : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    // scene: what it draws, the metaballs unless another is given.
    explicit QtBlobmere(QWidget *parent, const SceneDescription &scene = metaballsScene());
    ~QtBlobmere() override;

    // False once a context was found unable to draw the scene.
    bool canDraw() const;

    // The size in device pixels the last frame's scene was drawn at: the
    // framebuffer's own, or a smaller one scaled up to it.
    QSize sceneSize() const { return drawnSceneSize; }

    // Whether the widget is in sight as far as the system can tell and Qt
    // cannot: the displays showing it powered (show mode), the host's area
    // it lives in shown (preview). Still mapped and exposed to Qt, its
    // window would otherwise draw for a dark screen or a hidden host.
    void setInSight(bool inSight);

signals:
    void cannotDraw();

protected:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void initializeGL() override;
    void paintGL() override;

    void loadShaders();

private:
    QSize framebufferSize() const;
    void freeContextResources();
    void giveUpDrawing(const QString &missing);

    const SceneDescription &scene;
    QString logFilePath;
    QElapsedTimer animationClock;
    QScopedPointer<QvGeometry> quad;
    QScopedPointer<QOpenGLShaderProgram> shaderProgram;
    QScopedPointer<SceneUpscaler> upscaler;
    QByteArray renderer;    // GL_RENDERER of the widget's context
    QSize drawnSceneSize;
    bool painted = false;
    bool drawable = true;
    FrameClock *frameClock;
};

#endif // QTBLOBMERE_H
