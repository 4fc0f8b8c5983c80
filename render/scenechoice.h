#ifndef SCENECHOICE_H
#define SCENECHOICE_H

#include <functional>

class QScreen;
class QtBlobmere;

// Whether the scene can be drawn, the one answer every mode takes: from the
// run's one look at the display's OpenGL (probeOpenGL), which must come
// before any window holding a render widget is shown, since such a window
// cannot be shown without framebuffer objects (Qt 6 crashes composing it);
// and from each render widget's own context, where the scene's program is
// built, once, and a program that does not build would draw the square
// white. Once a render widget has found it cannot draw, the answer is no
// for the rest of the run. What is missing is said once on standard error.
bool sceneDrawable(QScreen *screen = nullptr);

// Gives a mode the scene or its stand-in. Where the scene can be drawn on
// screen, makeWidget is called and its render widget returned, for the
// caller to show; should that widget's context turn out unable to draw,
// standIn is called then, once, to put the stand-in in its place. Where it
// cannot, standIn is called at once, makeWidget never, and null returned:
// no render widget may be shown.
QtBlobmere *chooseScene(QScreen *screen, const std::function<QtBlobmere *()> &makeWidget,
                        std::function<void()> standIn);

#endif // SCENECHOICE_H
