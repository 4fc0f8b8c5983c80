#ifndef ACCESSIBILITY_H
#define ACCESSIBILITY_H

// What screen readers are told of the dialogs' widgets that Qt would give a
// blank role: the live preview is a moving picture (Qt's Animation role),
// not the filler Qt takes a plain widget for, and the About dialog's rule a
// separator. Installed once, by the first dialog made; names and
// descriptions are set where the widgets are made.
void useDialogRoles();

#endif // ACCESSIBILITY_H
