#include "xfocus.h"

#include "common/xsession.h"

#include <X11/Xlib.h>

void focusXWindow(XSession &session, unsigned long window)
{
    XSetInputFocus(session.handle(), window, RevertToParent, CurrentTime);
    session.sync();
}
