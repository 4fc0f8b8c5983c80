#ifndef XFOCUS_H
#define XFOCUS_H

class XSession;

// Gives an X window the keyboard focus, as a window manager would on a click.
// Kept apart so Xlib's macros stay out of the Qt test code.
void focusXWindow(XSession &session, unsigned long window);

#endif // XFOCUS_H
