#ifndef LINKLABEL_H
#define LINKLABEL_H

#include <QLabel>

// A label that is one link, opened in the system's web browser: a single
// stop for Tab and Shift+Tab, with its link picked out as Tab or Shift+Tab
// comes to it, so that Enter opens it. A plain QLabel takes a Tab of its own to pick
// its link out, and Shift+Tab never leaves it once the link is picked:
// it picks the same link again, a trap for whoever has only the keyboard.
class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString &href, const QString &text, QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

#endif // LINKLABEL_H
