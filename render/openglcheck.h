#ifndef OPENGLCHECK_H
#define OPENGLCHECK_H

#include <QByteArray>
#include <QString>

class QOpenGLContext;
class QScreen;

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

// Asks the display: makes a context of the kind every render widget asks for
// (Qt's default format) on screen, or the primary screen when null, and builds
// the scene's program in it; a program that does not build leaves its log as
// a render widget's would. Needs a QGuiApplication.
OpenGLFacts queryOpenGL(QScreen *screen = nullptr);

// The renderer (GL_RENDERER) that the process's OpenGL draws with: what the
// last queryOpenGL found, else asked once of a context made for it; empty
// when no context can be made. Needs a QGuiApplication.
QByteArray processRenderer();

// Whether the scene can be drawn on screen. When it cannot, says what is
// missing in one line on standard error, once per run, and the caller shows
// the designed stand-in instead: a window holding an OpenGL widget cannot be
// shown without framebuffer objects (Qt 6 crashes composing it) and a
// program that does not build would draw the square white.
bool openGLAvailable(QScreen *screen = nullptr);

// The one line on standard error for a scene that cannot be drawn, printed
// once per run whoever finds it first.
void reportSceneUnavailable(const QString &missing);

#endif // OPENGLCHECK_H
