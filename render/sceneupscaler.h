#ifndef SCALEDSCENE_H
#define SCALEDSCENE_H

#include "render/adaptivescale.h"

#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QScopedPointer>
#include <QSize>

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QvGeometry;

// The render widget's frames at a lower resolution when the machine cannot
// keep up: times each presented frame, lets AdaptiveScale choose the scale,
// and draws the scene into a framebuffer of that size which it then scales up
// over the widget's own framebuffer with linear filtering. At full resolution
// it draws nothing itself: the widget draws straight to its framebuffer.
//
// The OpenGL objects belong to the widget's context: initialize and
// releaseResources run with it current.
class ScaledScene : protected QOpenGLFunctions
{
public:
    ScaledScene(bool pinned, double intervalMs);
    ~ScaledScene();

    // After the context is (re)made: forgets objects of an earlier context
    // and builds the upscaling program, unless pinned to full resolution.
    void initialize();
    // Frees the framebuffer and the program.
    void releaseResources();

    // Frame timing: a repaint asked for (the repaint timer), a paint starting,
    // and the frame presented on the screen (after the window's buffer swap).
    // A frame's time is the wall time from the last request before its paint
    // (or from the paint, when nothing asked) to its presentation: what the
    // frame cost, including whatever else the thread did first, such as the
    // other screens' frames. On a software renderer such as llvmpipe a paint
    // only queues the drawing; the pixels are computed when the frame is
    // composed and swapped, which this span includes. No glFinish is added.
    void frameWanted();
    void paintStarting();
    void framePresented();

    // The size to draw the scene at for a surface of full pixels.
    QSize sceneSize(const QSize &full) const { return scale.sceneSize(full); }
    const AdaptiveScale &adaptiveScale() const { return scale; }
    // The repaint interval the frames are held to changed.
    void setIntervalMs(double intervalMs) { scale.setIntervalMs(intervalMs); }

    // Binds a framebuffer of size scene, with its viewport and pixel
    // projection, for the scene to be drawn into. False when there is none
    // (no framebuffer object or no upscaling program): draw at full size.
    bool begin(const QSize &scene);
    // Draws what was drawn since begin over all of target, a framebuffer of
    // size full, and leaves target bound with a full-size viewport and
    // projection and the program that was current at begin.
    void finish(GLuint target, const QSize &full, QvGeometry *quad);

private:
    bool buildProgram();
    bool prepare(const QSize &scene);

    AdaptiveScale scale;
    QElapsedTimer clock;
    qint64 wantedNs = -1;
    qint64 frameStartNs = -1;

    QScopedPointer<QOpenGLFramebufferObject> framebuffer;
    QScopedPointer<QOpenGLShaderProgram> upscale;
    GLint sceneProgram = 0;
    bool unavailable = false;
};

#endif // SCALEDSCENE_H
