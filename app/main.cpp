#include "app/mode.h"
#include "app/qtmain.h"
#include "app/qtpreview.h"
#include "app/qtsettings.h"

#include <QApplication>
#include <QScopedPointer>
#include <QScreen>
#include <QSharedPointer>
#include <QWindow>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QList<QSharedPointer<QtMain>> windows;

    switch (selectMode(arguments)) {
    case Mode::Preview: {
        if (arguments.size() < 3)
            return ExitNoHostWindow;
        QScopedPointer<QtPreview> preview(new QtPreview(arguments.at(2), nullptr));
        if (!preview->hasHostWindow())
            return ExitNoHostWindow;
        preview->show();
        // The show handler gives up, and keeps the window off the screen, when
        // the host goes before it could be found; a host that goes later ends
        // the run through the timer, with code 0.
        if (preview->testAttribute(Qt::WA_DontShowOnScreen))
            return ExitNoHostWindow;
        const int result = application.exec();
        preview.reset();
        return result;
    }
    case Mode::Show: {
        QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.isEmpty())
            return ExitNoScreen;
        for (QScreen *screen : screens) {
            QtMain *window = new QtMain(nullptr);
            windows.append(QSharedPointer<QtMain>(window));
            window->setGeometry(screen->geometry());
            // Separate X screens all start at (0, 0): the geometry alone would
            // put every window on the first one.
            window->winId();
            window->windowHandle()->setScreen(screen);
            window->showFullScreen();
        }
        screens.clear();
        return application.exec();
    }
    case Mode::Configure:
        break;
    }

    QScopedPointer<QtSettings> settings(new QtSettings(nullptr));
    settings->show();
    const int result = application.exec();
    settings.reset();
    return result;
}
    // Dialog titles and the X window class show this name, whatever the
    // executable is called: Blobmere.scr, or blobmere among XScreenSaver's hacks.
    QApplication::setApplicationName(QStringLiteral("Blobmere"));
