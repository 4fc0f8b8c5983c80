#ifndef DIALOGOWNER_H
#define DIALOGOWNER_H

#include "platform/hostwindow.h"

class QWidget;

// Configure mode's settings dialog as Windows' own savers show theirs: the
// Screen Saver Settings start the saver with "/c:HWND", and the dialog then
// belongs to that window. On Windows the shown dialog is owned by the window
// (it stays above it and has no taskbar button of its own), modal to it (the
// window takes no input until the dialog closes, so a second click on
// "Settings..." cannot start a second saver) and centred over it, inside its
// monitor's work area. A handle that names no window, or 0, stands for the
// foreground window when that is another program's (not the desktop's or
// the shell's), else for none. The dialog closes when the window goes.
// Elsewhere, and without a window, the dialog is shown as it is.
namespace dialogowner {

// Shows the top-level dialog, owned by owner as above.
void showOwnedBy(QWidget *dialog, hostwindow::Handle owner);

} // namespace dialogowner

#endif // DIALOGOWNER_H
