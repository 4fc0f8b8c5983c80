#include "app/mode.h"
#include "app/qtmain.h"
#include "app/qtpreview.h"
#include "app/qtsettings.h"
#include "app/xscreensaver.h"
#include "platform/hostwindow.h"
#include "platform/qtcompat.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopedPointer>
#include <QScreen>
#include <QSharedPointer>
#include <QWindow>

#include <cstdio>

namespace {

// Preview mode in the host window whose handle is handleText. Ends with code 2,
// without entering the event loop, when there is no such window.
int runPreview(const QString &handleText)
{
    QScopedPointer<QtPreview> preview(new QtPreview(handleText, nullptr));
    if (!preview->hasHostWindow())
        return ExitNoHostWindow;
    preview->show();
    // The show handler gives up, and keeps the window off the screen, when
    // the host goes before it could be found; a host that goes later ends
    // the run through the timer, with code 0.
    if (preview->testAttribute(Qt::WA_DontShowOnScreen))
        return ExitNoHostWindow;
    const int result = QApplication::exec();
    preview.reset();
    return result;
}

// XScreenSaver's way of starting a hack: a preview in the window it names.
// Its hacks say in one line why they cannot run, and so does this.
int runXScreenSaverHack(const QStringList &arguments)
{
    const XScreenSaverWindow host =
        findXScreenSaverWindow(arguments, qEnvironmentVariable("XSCREENSAVER_WINDOW"),
                               quint32(hostwindow::rootWindow()));
    QString error = host.error;
    int result = ExitNoHostWindow;
    if (error.isEmpty()) {
        result = runPreview(QString::number(host.window));
        if (result == ExitNoHostWindow)
            error = QStringLiteral("no window 0x%1").arg(host.window, 0, 16);
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(arguments.at(0)).fileName()),
                     qPrintable(error));
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qtcompat::useWholeScreenScaleFactors();
    QApplication application(argc, argv);
    // Dialog titles and the X window class show this name, whatever the
    // executable is called: Blobmere.scr, or blobmere among XScreenSaver's hacks.
    QApplication::setApplicationName(QStringLiteral("Blobmere"));
    const QStringList arguments = QCoreApplication::arguments();
    QList<QSharedPointer<QtMain>> windows;

    if (hostwindow::hostsFollowXScreenSaver() && isXScreenSaverCommandLine(arguments))
        return runXScreenSaverHack(arguments);

    switch (selectMode(arguments)) {
    case Mode::Preview:
        if (arguments.size() < 3)
            return ExitNoHostWindow;
        return runPreview(arguments.at(2));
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
