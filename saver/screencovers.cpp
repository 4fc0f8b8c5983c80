#include "saver/screencovers.h"

#include "platform/phasetrace.h"
#include "platform/tasklists.h"
#include "render/scenechoice.h"
#include "saver/qtblackcover.h"
#include "saver/qtmain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

QWidget *ScreenCovers::Cover::shown() const
{
    return black ? static_cast<QWidget *>(black.get()) : main.get();
}

ScreenCovers::ScreenCovers()
    : displayState([this](const QString &output, bool on) { setDisplaysPowered(output, on); })
{
    for (QScreen *screen : QGuiApplication::screens())
        cover(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCovers::cover);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCovers::uncover);
}

// The windows go before the display-state watch that knows them.
ScreenCovers::~ScreenCovers()
{
    covers.clear();
}

void ScreenCovers::cover(QScreen *screen)
{
    Cover fresh;
    fresh.screen = screen;
    covers.push_back(std::move(fresh));
    // Where the scene cannot be drawn the screen is covered in black by a
    // plain window that hands its input to a QtMain; so is a screen whose
    // render widget finds out only once its context is made.
    QtBlobmere *scene = chooseScene(
        screen, [this, screen] { return makeMain(screen); }, [this, screen] { coverInBlack(screen); });
    if (scene)
        showOn(scene, screen);
    coverOn(screen)->main->setInSight(displayState.isOn(screen->name()));

    connect(screen, &QScreen::geometryChanged, this, [this, screen] { fit(screen); });
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this, screen] { fit(screen); });
}

ScreenCovers::Cover *ScreenCovers::coverOn(QScreen *screen)
{
    for (Cover &cover : covers) {
        if (cover.screen == screen)
            return &cover;
    }
    return nullptr;
}

QtMain *ScreenCovers::makeMain(QScreen *screen)
{
    Cover *cover = coverOn(screen);
    if (!cover->main)
        cover->main.reset(new QtMain(nullptr));
    return cover->main.get();
}

void ScreenCovers::showOn(QWidget *shown, QScreen *screen)
{
    // Without a frame the native window is made at the screen's size at once.
    // With one, some systems (wine) first make it as large as the frame
    // leaves room for, then showFullScreen() resizes it: each size costs the
    // render widget a new framebuffer, 0.1 s at 1280x720 on Mesa's software
    // renderer. Full screen, no frame is drawn either way.
    shown->setWindowFlag(Qt::FramelessWindowHint);
    displaypower::keepAboveOtherWindows(shown);
    tasklists::keepOut(shown);
    shown->setGeometry(screen->geometry());
    // Separate X screens all start at (0, 0): the geometry alone would put
    // every window on the first one.
    shown->winId();
    shown->windowHandle()->setScreen(screen);
    displayState.watch(shown);
    shown->showFullScreen();
    phasetrace::mark("window shown");
}

// The black cover takes the QtMain's place on its screen: from the start,
// or once its context turned out unable to draw.
void ScreenCovers::coverInBlack(QScreen *screen)
{
    Cover *cover = coverOn(screen);
    if (!cover || cover->black)
        return;
    QtMain *main = makeMain(screen);
    cover->black.reset(new QtBlackCover(main));
    showOn(cover->black.get(), screen);
    main->hide();
}

// The window goes at once, before Qt would move it to another screen.
void ScreenCovers::uncover(QScreen *screen)
{
    disconnect(screen, nullptr, this, nullptr);
    covers.erase(std::remove_if(covers.begin(), covers.end(),
                                [screen](const Cover &cover) { return cover.screen == screen; }),
                 covers.end());
}

// The screen moved, changed its size or its scale: the window fills it again.
void ScreenCovers::fit(QScreen *screen)
{
    for (const Cover &cover : covers) {
        if (cover.screen != screen)
            continue;
        QWidget *shown = cover.shown();
        shown->windowHandle()->setScreen(screen);
        shown->setGeometry(screen->geometry());
        shown->showFullScreen();
    }
}

// The windows on the output named, or on every output when no name is given.
void ScreenCovers::setDisplaysPowered(const QString &output, bool on)
{
    for (const Cover &cover : covers) {
        if (output.isEmpty() || cover.screen->name() == output)
            cover.main->setInSight(on);
    }
}
