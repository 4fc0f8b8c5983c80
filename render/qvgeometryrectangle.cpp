#include "render/qvgeometryrectangle.h"

#include <QOpenGLBuffer>
#include <qopengl.h>

namespace {

// Per vertex: x, y of the position and s, t of the texture coordinate,
// with s = x + 0.5 and t = 0.5 - y.
const GLdouble positions[] = { -0.5, -0.5, -0.5, 0.5, 0.5, -0.5, 0.5, 0.5 };
const GLdouble texCoords[] = { 0.0, 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0 };

} // namespace

QvGeometryRectangle::QvGeometryRectangle(QObject *parent)
    : QvGeometry(parent)
{
    texCoordBuffer.reset(new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer));
    texCoordBuffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
}

QvGeometryRectangle::~QvGeometryRectangle()
{
    texCoordBuffer->destroy();
    texCoordBuffer.reset();
}

void QvGeometryRectangle::initialize()
{
    texCoordBuffer->create();
    QvGeometry::initialize();
}

void QvGeometryRectangle::fillBuffers()
{
    vertexBuffer->bind();
    vertexBuffer->allocate(positions, int(sizeof positions));
    vertexBuffer->release();

    texCoordBuffer->bind();
    texCoordBuffer->allocate(texCoords, int(sizeof texCoords));
    texCoordBuffer->release();

    indexCount = 4;
    GLint indices[4];
    for (int i = 0; i < indexCount; ++i)
        indices[i] = i;
    indexBuffer->bind();
    indexBuffer->allocate(indices, int(sizeof indices));
    indexBuffer->release();
}

void QvGeometryRectangle::draw()
{
    if (!texCoordBuffer->isCreated())
        return;

    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    texCoordBuffer->bind();
    glTexCoordPointer(2, GL_DOUBLE, 0, nullptr);
    texCoordBuffer->release();
    QvGeometry::draw();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
