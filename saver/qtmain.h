#ifndef QTMAIN_H
#define QTMAIN_H

#include "render/qtblobmere.h"

// The show-mode window: one per screen, full screen, no pointer; the first
// key or button press, or the twelfth mouse move, ends the run.
class QtMain : public QtBlobmere
{
    Q_OBJECT

public:
    explicit QtMain(QWidget *parent);
    ~QtMain() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint32 mouseMoveCount;
};

#endif // QTMAIN_H
