#ifndef DIALOGPROBE_H
#define DIALOGPROBE_H

#include <QDialogButtonBox>
#include <QPushButton>
#include <QWidget>

// The dialogs keep no members for their buttons: tests find them as a user
// would, by role and text.
inline QDialogButtonBox *buttonBoxOf(const QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>();
}

inline QPushButton *okButtonOf(const QWidget *dialog)
{
    QDialogButtonBox *box = buttonBoxOf(dialog);
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

inline QPushButton *aboutButtonOf(const QWidget *dialog)
{
    QDialogButtonBox *box = buttonBoxOf(dialog);
    if (!box)
        return nullptr;
    for (QAbstractButton *button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::NoRole)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

#endif // DIALOGPROBE_H
