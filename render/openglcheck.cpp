#include "render/openglcheck.h"

#include <QOpenGLContext>

bool openGLAvailable()
{
    QOpenGLContext context;
    return context.create();
}
