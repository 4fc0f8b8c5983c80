#ifndef QTBLOBMERE_H
#define QTBLOBMERE_H

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScopedPointer>
#include <QString>

class QOpenGLShaderProgram;
class QvGeometry;
class ScaledScene;

// The drawing surface of every saver window: repaints every 25 ms, drawing a
// square over the whole widget with the scene's fragment shader. Where frames
// come too slowly for that, the scene is drawn at a lower resolution and
// scaled up (ScaledScene), unless BLOBMERE_FULL_RESOLUTION pins it.
class QtBlobmere : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit QtBlobmere(QWidget *parent);
    ~QtBlobmere() override;

    // The size in device pixels the last frame's scene was drawn at: the
    // framebuffer's own, or a smaller one scaled up to it.
    QSize sceneSize() const { return drawnSceneSize; }

protected:
    void timerEvent(QTimerEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    void setupProjection();
    void loadShaders();

private:
    QSize framebufferSize() const;

    QString logFilePath;
    QElapsedTimer animationClock;
    QScopedPointer<QvGeometry> quad;
    QScopedPointer<QOpenGLShaderProgram> shaderProgram;
    QScopedPointer<ScaledScene> scaledScene;
    QSize drawnSceneSize;
    bool painted = false;
};

#endif // QTBLOBMERE_H
