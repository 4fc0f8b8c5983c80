#ifndef QVGEOMETRY_H
#define QVGEOMETRY_H

#include <QObject>
#include <QScopedPointer>

class QOpenGLBuffer;

// A shape held in OpenGL buffer objects and drawn as one triangle strip
// through the fixed-function client arrays. Subclasses supply the data.
class QvGeometry : public QObject
{
    Q_OBJECT

public:
    explicit QvGeometry(QObject *parent);
    ~QvGeometry() override;

    virtual void draw();
    virtual void initialize();

protected:
    virtual void fillBuffers() = 0;

    int indexCount;
    QScopedPointer<QOpenGLBuffer> indexBuffer;
    QScopedPointer<QOpenGLBuffer> vertexBuffer;
};

#endif // QVGEOMETRY_H
