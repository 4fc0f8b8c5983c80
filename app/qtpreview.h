#ifndef QTPREVIEW_H
#define QTPREVIEW_H

#include "render/qtblobmere.h"

// The preview-mode window: lives inside the host's preview area, whose native
// handle arrives as decimal text, and ends the run when that area is gone.
class QtPreview : public QtBlobmere
{
    Q_OBJECT

public:
    QtPreview(const QString &handleText, QWidget *parent);
    ~QtPreview() override;

    // False when the handle names no existing window: there is nothing to
    // draw in, and showing the window would put it on the desktop instead.
    bool hasHostWindow() const;

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    quintptr previewHandle;
};

#endif // QTPREVIEW_H
