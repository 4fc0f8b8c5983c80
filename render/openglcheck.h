#ifndef OPENGLCHECK_H
#define OPENGLCHECK_H

// Whether this display gives an OpenGL context of the kind every render
// widget asks for (Qt's default format). Without one a render widget draws
// nothing, and a window holding one beside other widgets is shown all black
// by Qt, so a dialog asks first. Needs a QGuiApplication.
bool openGLAvailable();

#endif // OPENGLCHECK_H
