#include "dialogs/linklabel.h"

#include <QFocusEvent>

LinkLabel::LinkLabel(const QString &href, const QString &text, QWidget *parent)
    : QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text), parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setOpenExternalLinks(true);
}

void LinkLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    // Come to by Tab or Shift+Tab: QLabel's own step to its next link, from
    // none, picks the one link. A label that has the focus as its window
    // opens leaves Enter to the dialog's default button.
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeyboard && !hasSelectedText())
        QLabel::focusNextPrevChild(true);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
