#include "app/mode.h"
#include "app/platformchoice.h"
#include "app/xscreensaver.h"
#include "dialogs/qtsettings.h"
#include "dialogs/translations.h"
#include "platform/dialogowner.h"
#include "platform/displayloss.h"
#include "platform/eventdelivery.h"
#include "platform/hostwindow.h"
#include "platform/phasetrace.h"
#include "platform/powersource.h"
#include "platform/qtcompat.h"
#include "platform/sessionbus.h"
#include "render/framepace.h"
#include "render/openglcheck.h"
#include "saver/qtpreview.h"
#include "saver/screencovers.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QScopedPointer>
#include <QTimer>

#include <cstdio>

namespace {

// Preview mode in the host window whose handle is handleText. Ends with code 2,
// without entering the event loop, when there is no such window.
int runPreview(const QString &handleText)
{
    QScopedPointer<QtPreview> preview(new QtPreview(handleText, nullptr));
    if (!preview->hasHostWindow())
        return ExitNoHostWindow;
    const bool drawable = openGLAvailable();
    phasetrace::mark("opengl checked");
    if (!drawable) {
        // Nothing to draw with, and a window holding an OpenGL widget cannot
        // be shown then: the preview stays unseen in its host and goes when
        // the host goes, as it would shown.
        QTimer hostWatch;
        QObject::connect(&hostWatch, &QTimer::timeout, [&preview] {
            if (!preview->hasHostWindow())
                QCoreApplication::quit();
        });
        hostWatch.start(1000);
        const int result = QApplication::exec();
        preview.reset();
        return result;
    }
    // A context that cannot draw, found once the preview is shown: the
    // preview goes on unseen in its host, as above.
    QObject::connect(preview.data(), &QtBlobmere::cannotDraw, preview.data(), &QWidget::hide);
    preview->show();
    phasetrace::mark("window shown");
    // The show handler gives up when the host goes before it could be
    // found; a host that goes later ends the run through the timer, with
    // code 0.
    if (preview->gaveUpOnHost())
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

// The command line before the application object reads it.
QStringList commandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Command lines that name X windows run on X, whatever session they start
// in; false, after one line on standard error, when there is no X display.
bool chooseQtPlatform(const QStringList &arguments)
{
    const PlatformChoice choice = choosePlatform(arguments, hostwindow::hostsFollowXScreenSaver(),
                                                 qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!choice.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(arguments.at(0)).fileName()),
                     qPrintable(choice.error));
        return false;
    }
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    phasetrace::mark("main");
    const displayloss::Watch displayWatch(ExitDisplayLost);
    const QStringList startArguments = commandLine(argc, argv);
    if (!chooseQtPlatform(startArguments))
        return ExitNoHostWindow;
    if (!showsDialogs(startArguments, hostwindow::hostsFollowXScreenSaver()))
        sessionbus::startNone();
    qtcompat::useWholeScreenScaleFactors();
    const phasetrace::MarkAtEnd applicationEnd("application destroyed");
    QApplication application(argc, argv);
    displayWatch.applicationMade();
    phasetrace::mark("application");
    // Dialog titles and the X window class show this name, whatever the
    // executable is called: Blobmere.scr, or blobmere among XScreenSaver's hacks.
    QApplication::setApplicationName(QStringLiteral("Blobmere"));
    const QStringList arguments = QCoreApplication::arguments();
    // Every mode draws at half the frame rate while the machine runs on
    // battery, and follows the power source while it runs.
    const powersource::PowerSourceWatch powerSource(
        [](bool onBattery) { FramePace::instance()->setOnBattery(onBattery); });

    if (hostwindow::hostsFollowXScreenSaver() && isXScreenSaverCommandLine(arguments))
        return runXScreenSaverHack(arguments);

    switch (selectMode(arguments)) {
    case Mode::Preview:
        if (arguments.size() < 3)
            return ExitNoHostWindow;
        return runPreview(arguments.at(2));
    case Mode::Show: {
        if (QGuiApplication::screens().isEmpty())
            return ExitNoScreen;
        eventdelivery::deliverInputBeforeNextFrame();
        QScopedPointer<ScreenCovers> covers(new ScreenCovers);
        const int result = application.exec();
        phasetrace::mark("loop returned");
        covers.reset();
        phasetrace::mark("windows destroyed");
        return result;
    }
    case Mode::Configure:
        break;
    }

    // Only the dialogs have words to translate.
    const Translations translations(QLocale::system());
    QScopedPointer<QtSettings> settings(new QtSettings(nullptr));
    dialogowner::showOwnedBy(settings.data(), configureOwner(arguments));
    phasetrace::mark("window shown");
    const int result = application.exec();
    phasetrace::mark("loop returned");
    settings.reset();
    phasetrace::mark("windows destroyed");
    return result;
}
