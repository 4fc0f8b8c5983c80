#ifndef OPENGLCHECK_H
#define OPENGLCHECK_H

#include <QByteArray>
#include <QString>

class QOpenGLContext;
class QScreen;
struct SceneDescription;

// What a context offers that the scene needs: a render widget draws into a
// framebuffer object (QOpenGLWidget needs them), with the scene's shader
// program, whose buffers and GLSL 1.10 need OpenGL 2.0.
struct OpenGLFacts
{
    bool contextCreated = false;
    int majorVersion = 0;
    int minorVersion = 0;
    bool shaderPrograms = false;
    bool framebufferObjects = false;
    bool programBuilt = false;
    QByteArray renderer;    // GL_RENDERER
};

// The version, shader programs and framebuffer objects of context, which
// must be current; programBuilt is left false.
OpenGLFacts describeContext(QOpenGLContext *context);

// What the scene misses, in a few words ("OpenGL 1.1, the scene needs 2.0"),
// the first thing missing in the order above; empty when it can be drawn.
QString missingForScene(const OpenGLFacts &facts);
// The same without the program: what a context misses before the scene's
// program is tried in it.
QString missingForContext(const OpenGLFacts &facts);

// The display's OpenGL as every render widget gets it, asked once per run:
// the first call makes a context of Qt's default format on screen (the
// primary screen when null), describes it and drops it; later calls give
// the same answer. The scene's program is not built here: each render
// widget builds it in its own context, and that build is the answer.
// Needs a QGuiApplication.
const OpenGLFacts &probeOpenGL(QScreen *screen = nullptr);

// The facts of a context made as the probe makes one, with scene's program
// built in it (a program that does not build leaves its log as a render
// widget's would): for tools and tests that ask without a widget.
OpenGLFacts queryOpenGL(const SceneDescription &scene, QScreen *screen = nullptr);

// The one line on standard error for a scene that cannot be drawn, printed
// once per run whoever finds it first.
void reportSceneUnavailable(const QString &missing);

#endif // OPENGLCHECK_H
