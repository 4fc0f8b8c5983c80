#ifndef PROBEWIDGET_H
#define PROBEWIDGET_H

#include "render/qtblobmere.h"

#include <QSize>
#include <QThread>
#include <QtTest>

// The render widget as the render tests use it: it counts the frames it
// paints and clears before each, so a pixel the square misses shows as black
// instead of as whatever was there before.
class ProbeWidget : public QtBlobmere
{
public:
    // Frameless: Windows gives a window with a title bar a minimum width,
    // larger than some of the sizes tried here.
    explicit ProbeWidget(const SceneDescription &scene = metaballsScene())
        : QtBlobmere(nullptr, scene)
    {
        setWindowFlags(Qt::FramelessWindowHint);
    }

    int frames = 0;
    int initializations = 0;
    // Added to every paint: a machine too slow for the repaint interval.
    int paintDelayMs = 0;
    using QtBlobmere::minimumSizeHint;
    using QtBlobmere::sizeHint;

protected:
    void initializeGL() override
    {
        QtBlobmere::initializeGL();
        ++initializations;
    }

    void paintGL() override
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        QThread::msleep(paintDelayMs);
        QtBlobmere::paintGL();
        ++frames;
    }
};

// Shows widget at size and waits for its first frame. A failure ends the
// calling test function too, once it returns: QTest stops at the first.
inline void showAndPaint(ProbeWidget &widget, const QSize &size = QSize(40, 30))
{
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(widget.frames > 0);
}

#endif // PROBEWIDGET_H
