#ifndef SCREENCOVERS_H
#define SCREENCOVERS_H

#include "platform/displaypower.h"

#include <QObject>

#include <memory>
#include <vector>

class QScreen;
class QWidget;
class QtBlackCover;
class QtMain;

// Show mode's windows: one full-screen QtMain on each screen, or, where
// the scene cannot be drawn (chooseScene), a black cover standing in for it.
// Follows the screens while the run lasts: a screen added is covered at
// once, a screen removed takes its window with it, and a screen whose place,
// size or scale changes is filled again. When the system switches the
// displays off, the windows stop drawing until they come back on.
class ScreenCovers : public QObject
{
    Q_OBJECT

public:
    ScreenCovers();
    ~ScreenCovers() override;

    int count() const { return int(covers.size()); }

private:
    struct Cover
    {
        QScreen *screen = nullptr;
        std::unique_ptr<QtMain> main;           // the scene, or the one the black cover stands for
        std::unique_ptr<QtBlackCover> black;    // only where the scene cannot be drawn
        QWidget *shown() const;
    };

    void cover(QScreen *screen);
    Cover *coverOn(QScreen *screen);
    QtMain *makeMain(QScreen *screen);
    void showOn(QWidget *shown, QScreen *screen);
    void coverInBlack(QScreen *screen);
    void uncover(QScreen *screen);
    void fit(QScreen *screen);
    void setDisplaysPowered(const QString &output, bool on);

    displaypower::DisplayStateWatch displayState;
    std::vector<Cover> covers;
};

#endif // SCREENCOVERS_H
