#ifndef QTBLACKCOVER_H
#define QTBLACKCOVER_H

#include <QWidget>

// A plain black window over one screen, shown in place of a show-mode window
// where there is no OpenGL. A window that holds an OpenGL widget cannot be
// shown then: Qt 6 crashes composing it, and Qt 5 can only show it black.
// The user's input goes on to the window it stands for, which ends the run
// by its own rules.
class QtBlackCover : public QWidget
{
    Q_OBJECT

public:
    explicit QtBlackCover(QWidget *inputTarget);
    ~QtBlackCover() override;

protected:
    bool event(QEvent *event) override;

private:
    QWidget *inputTarget;
};

#endif // QTBLACKCOVER_H
