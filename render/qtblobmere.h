#ifndef QTBLOBMERE_H
#define QTBLOBMERE_H

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScopedPointer>
#include <QString>

class QOpenGLShaderProgram;
class QvGeometry;

// The drawing surface of every saver window: repaints every 25 ms, drawing a
// square over the whole widget with the scene's fragment shader.
class QtBlobmere : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit QtBlobmere(QWidget *parent);
    ~QtBlobmere() override;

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
    bool painted = false;
};

#endif // QTBLOBMERE_H
