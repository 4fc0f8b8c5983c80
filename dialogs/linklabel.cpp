#include "dialogs/linklabel.h"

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
    // QLabel's own step to its next link, from none: the one link.
    if (!hasSelectedText())
        QLabel::focusNextPrevChild(true);
}

bool LinkLabel::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
