#include "app/mode.h"
#include "app/platformchoice.h"
#include "app/xscreensaver.h"
#include "dialogs/qtsettings.h"
#include "dialogs/translations.h"
#include "platform/dialogowner.h"
#include "platform/displayloss.h"
#include "platform/eventdelivery.h"
#include "platform/hostwindow.h"
#include "platform/largeblocks.h"
#include "platform/phasetrace.h"
#include "platform/powersource.h"
#include "platform/qtcompat.h"
#include "platform/sessionbus.h"
#include "render/framepace.h"
#include "render/scenechoice.h"
#include "saver/qtpreview.h"
#include "saver/screencovers.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QScopedPointer>

#include <cstdio>

namespace {

// Preview mode in the host window whose handle is handleText. Ends with code 2,
// without entering the event loop, when there is no such window. The run
// ends with code 0 when the host goes: the preview's host watch sees to it.
int runPreview(const QString &handleText)
{
    QScopedPointer<QtPreview> preview(new QtPreview(handleText, nullptr));
    if (!preview->hasHostWindow())
        return ExitNoHostWindow;
    // Where the scene cannot be drawn the preview stays unseen in its host
    // (a window holding an OpenGL widget cannot be shown then), and goes
    // when the host goes, as it would shown.
    QtPreview *shown = preview.data();
    if (chooseScene(nullptr, [shown] { return shown; }, [shown] { shown->hide(); })) {
        preview->show();
        phasetrace::mark("window shown");
        // The show handler gives up when the host goes before it could be
        // found.
        if (preview->gaveUpOnHost())
            return ExitNoHostWindow;
    }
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

// The command line as the process was given it, read before the
// application object exists.
CommandLine readProcessCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return readCommandLine(arguments);
}

// Command lines that name X windows run on X, whatever session they start
// in; false, after one line on standard error, when there is no X display.
bool chooseQtPlatform(const CommandLine &commandLine)
{
    const PlatformChoice choice = choosePlatform(commandLine, hostwindow::hostsFollowXScreenSaver(),
                                                 qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!choice.error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(commandLine.arguments.at(0)).fileName()),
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
    // Before the first OpenGL context: each one a software renderer makes
    // then gets its large blocks fresh (largeblocks.h).
    largeblocks::mapEachFresh();
    const displayloss::Watch displayWatch(ExitDisplayLost);
    const CommandLine commandLine = readProcessCommandLine(argc, argv);
    if (!chooseQtPlatform(commandLine))
        return ExitNoHostWindow;
    if (!showsDialogs(commandLine, hostwindow::hostsFollowXScreenSaver()))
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

    if (hostwindow::hostsFollowXScreenSaver() && commandLine.xscreensaver)
        return runXScreenSaverHack(arguments);

    switch (commandLine.mode) {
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
