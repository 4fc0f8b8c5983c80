/*
 * Picks accessibility roles in a factory that Qt calls when it needs an object's interface,
 * leaving everything it does not recognise to Qt.
 */
#include "dialogs/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QWidget>

namespace {

// Qt asks once per class up the inheritance chain, so className may name a base of object's own
// class.
QAccessibleInterface *dialogAccessible(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    QWidget *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QtBlobmere"))
        return new QAccessibleWidget(widget, QAccessible::Animation);
    // Only a plain QFrame drawn as a line: labels are frames too.
    if (className == QLatin1String("QFrame")
        && static_cast<QFrame *>(widget)->frameShape() == QFrame::HLine)
        return new QAccessibleWidget(widget, QAccessible::Separator);
    return nullptr;
}

} // namespace

void useDialogRoles()
{
    // installFactory returns void, so the comma supplies the value; the static's initialiser runs
    // once, and repeated calls add no second factory.
    static const bool installed = (QAccessible::installFactory(dialogAccessible), true);
    Q_UNUSED(installed)
}
