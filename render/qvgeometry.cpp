#include "render/qvgeometry.h"

#include <QOpenGLBuffer>
#include <qopengl.h>

QvGeometry::QvGeometry(QObject *parent)
    : QObject(parent)
    , indexCount(0)
{
    indexBuffer.reset(new QOpenGLBuffer(QOpenGLBuffer::IndexBuffer));
    indexBuffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
    vertexBuffer.reset(new QOpenGLBuffer(QOpenGLBuffer::VertexBuffer));
    vertexBuffer->setUsagePattern(QOpenGLBuffer::StaticDraw);
}

QvGeometry::~QvGeometry()
{
    indexBuffer->destroy();
    vertexBuffer->destroy();
    vertexBuffer.reset();
    indexBuffer.reset();
}

void QvGeometry::initialize()
{
    indexBuffer->create();
    vertexBuffer->create();
    fillBuffers();
}

void QvGeometry::draw()
{
    // Without both buffers the array pointers below would be read as client
    // memory at address 0; drawing nothing is the only safe answer.
    if (indexCount == 0 || !indexBuffer->isCreated() || !vertexBuffer->isCreated())
        return;

    glEnableClientState(GL_VERTEX_ARRAY);
    vertexBuffer->bind();
    glVertexPointer(2, GL_DOUBLE, 0, nullptr);
    vertexBuffer->release();

    indexBuffer->bind();
    glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_INT, nullptr);
    indexBuffer->release();
    glDisableClientState(GL_VERTEX_ARRAY);
}
