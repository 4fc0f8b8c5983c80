#include "platform/dialogowner.h"

#include <QWidget>

namespace dialogowner {

// X11 and Wayland hosts start the dialog with no window to belong to.
void showOwnedBy(QWidget *dialog, hostwindow::Handle)
{
    dialog->show();
}

} // namespace dialogowner
