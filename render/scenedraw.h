#ifndef SCENEDRAW_H
#define SCENEDRAW_H

#include <QByteArray>

struct SceneDescription;
struct SceneUniforms;
class QOpenGLFunctions;
class QOpenGLShaderProgram;
class QSize;
class QvGeometry;

// The steps that put one frame of the scene on the current OpenGL context,
// shared by the render widget and the headless tools so that both draw the
// same way. Each needs a current compatibility context.

// Blending, multisampling and polygon smoothing as every render widget has them.
void enableSceneState(QOpenGLFunctions *gl);

// One unit per pixel, origin at the bottom-left corner; leaves an identity
// modelview as the current matrix.
void loadPixelProjection(const QSize &pixels);

// Builds program from the scene's two shaders (or its vertex shader and the
// given fragment source, for tools that try variants) and binds it. Each step
// runs only if the earlier ones succeeded.
bool buildSceneProgram(QOpenGLShaderProgram *program, const SceneDescription &scene,
                       const QByteArray &fragmentSource = QByteArray());

// Sets each of a frame's uniforms, by name, in their order.
void setSceneUniforms(QOpenGLShaderProgram *program, const SceneUniforms &uniforms);

// Draws quad, the unit square, stretched over the whole surface.
void drawOverSurface(QvGeometry *quad, const QSize &pixels);

#endif // SCENEDRAW_H
