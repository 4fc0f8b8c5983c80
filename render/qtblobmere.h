#ifndef QTBLOBMERE_H
#define QTBLOBMERE_H

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointer>
#include <QScopedPointer>
#include <QString>

class QOpenGLShaderProgram;
class QvGeometry;
class QWindow;

// The drawing surface of every saver window: repaints every 25 ms, drawing a
// square over the whole widget with the scene's fragment shader. While no one
// can see it (its window not exposed: hidden, minimised, on an output that is
// off or gone) or its displays are off, it asks for no frames; the animation
// clock runs on regardless, so the scene comes back where it would have been.
class QtBlobmere : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT

public:
    explicit QtBlobmere(QWidget *parent);
    ~QtBlobmere() override;

    // Whether the displays showing this widget are powered. The system says
    // when they are switched off, which its windows may not see: still
    // mapped and exposed, they would draw for a dark screen.
    void setDisplayPowered(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    bool canBeSeen() const;
    void followExposure();
    void startRepainting();

    int repaintTimer = 0;
    bool displayPowered = true;
    QPointer<QWindow> exposureSource;

    QString logFilePath;
    QElapsedTimer animationClock;
    QScopedPointer<QvGeometry> quad;
    QScopedPointer<QOpenGLShaderProgram> shaderProgram;
    bool painted = false;
};

#endif // QTBLOBMERE_H
