#ifndef QTPREVIEW_H
#define QTPREVIEW_H

#include "render/qtblobmere.h"

#include <memory>

class HostWatch;

// The preview-mode window: lives inside the host's preview area, whose native
// handle arrives as decimal text, and ends the run when that area is gone.
// Where hosts may resize that area (X11), the window follows its size.
class QtPreview : public QtBlobmere
{
    Q_OBJECT

public:
    QtPreview(const QString &handleText, QWidget *parent);
    ~QtPreview() override;

    // False when the handle names no existing window: there is nothing to
    // draw in, and showing the window would put it on the desktop instead.
    bool hasHostWindow() const;

    // True once showing has found the host window gone before the preview
    // could run: the window stays off the screen and the run has nothing to
    // draw in.
    bool gaveUpOnHost() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followHostSize();

    quintptr previewHandle;
    std::unique_ptr<HostWatch> hostWatch;
    bool gaveUpWaiting = false;
};

#endif // QTPREVIEW_H
