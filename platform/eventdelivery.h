#ifndef EVENTDELIVERY_H
#define EVENTDELIVERY_H

// When the toolkit hands a key or a click to the widgets. The show window
// draws one frame after another on the event loop's thread; input that
// waits behind the next frame keeps the scene on the screen a frame longer
// after the user has asked it to go.
namespace eventdelivery {

// From now on, input reaches the widgets as soon as the system gives it to
// the program, before the next frame starts. Call after the application
// object is made, before the first window is shown.
void deliverInputBeforeNextFrame();

} // namespace eventdelivery

#endif // EVENTDELIVERY_H
