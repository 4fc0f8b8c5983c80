#include "render/scenedraw.h"

#include "render/qvgeometry.h"
#include "render/scene.h"

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>

void enableSceneState(QOpenGLFunctions *gl)
{
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl->glEnable(GL_MULTISAMPLE);
    gl->glEnable(GL_POLYGON_SMOOTH);
    gl->glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
}

// The matrix calls are not in QOpenGLFunctions; they come from the system's
// OpenGL library, as does the fixed-function pipeline they feed.
void loadPixelProjection(const QSize &pixels)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, double(pixels.width()), 0.0, double(pixels.height()), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool buildSceneProgram(QOpenGLShaderProgram *program, const SceneDescription &scene,
                       const QByteArray &fragmentSource)
{
    const auto addFragment = [&] {
        return fragmentSource.isEmpty()
            ? program->addShaderFromSourceFile(QOpenGLShader::Fragment, scene.fragmentShader)
            : program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource);
    };
    return program->create()
        && program->addShaderFromSourceFile(QOpenGLShader::Vertex, scene.vertexShader)
        && addFragment()
        && program->link()
        && program->bind();
}

void setSceneUniforms(QOpenGLShaderProgram *program, const SceneUniforms &uniforms)
{
    for (int i = 0; i < uniforms.count; ++i)
        program->setUniformValue(uniforms.values[i].name, uniforms.values[i].value);
}

// The last matrix call acts first: the corners at +-0.5 move to 0 and 1, then
// stretch to the surface's size. Push and pop keep the identity modelview.
void drawOverSurface(QvGeometry *quad, const QSize &pixels)
{
    glPushMatrix();
    glScaled(double(pixels.width()), double(pixels.height()), 1.0);
    glTranslated(0.5, 0.5, 0.0);
    quad->draw();
    glPopMatrix();
}
