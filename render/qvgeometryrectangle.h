#ifndef QVGEOMETRYRECTANGLE_H
#define QVGEOMETRYRECTANGLE_H

#include "render/qvgeometry.h"

// The unit square from (-0.5, -0.5) to (0.5, 0.5) with texture coordinates
// whose origin is the top-left corner.
class QvGeometryRectangle : public QvGeometry
{
    Q_OBJECT

public:
    explicit QvGeometryRectangle(QObject *parent);
    ~QvGeometryRectangle() override;

    void draw() override;
    void initialize() override;

protected:
    void fillBuffers() override;

    QScopedPointer<QOpenGLBuffer> texCoordBuffer;
};

#endif // QVGEOMETRYRECTANGLE_H
