// Lays the settings and About dialogs out as the Windows build does, in the
// environment it runs in (style, fonts, resolution), and prints their sizes
// and where their buttons and the live preview are, inside the frame:
//
//     font DPI POINTSIZE FAMILY
//     settings W H OKX OKY ABOUTX ABOUTY PREVIEWX PREVIEWY PREVIEWW PREVIEWH
//     about W H OKX OKY
//
// The wine tests use it to click the real saver's buttons.

#include "dialogs/qtsettings.h"
#include "dialogs/dialogprobe.h"
#include "dialogs/qtabout.h"
#include "render/qtblobmere.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QTest>
#include <QTextStream>

namespace {

QString centre(const QWidget *child)
{
    const QPoint point = child->mapTo(child->window(), child->rect().center());
    return QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
}

QString sizeOf(const QWidget *window)
{
    return QStringLiteral("%1 %2").arg(window->width()).arg(window->height());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Blobmere"));
    QTextStream out(stdout);
    const QFontInfo font(QApplication::font());
    out << "font " << qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()) << ' '
        << font.pointSize() << ' ' << font.family() << '\n';

    QtSettings settings(nullptr);
    settings.show();
    if (!QTest::qWaitForWindowExposed(&settings))
        return 1;
    const QtBlobmere *preview = settings.findChild<QtBlobmere *>();
    if (!preview || !okButtonOf(&settings) || !aboutButtonOf(&settings))
        return 1;
    const QPoint previewAt = preview->mapTo(&settings, QPoint(0, 0));
    out << "settings " << sizeOf(&settings) << ' ' << centre(okButtonOf(&settings)) << ' '
        << centre(aboutButtonOf(&settings)) << ' ' << previewAt.x() << ' ' << previewAt.y() << ' '
        << preview->width() << ' ' << preview->height() << '\n';

    QtAbout about(&settings);
    about.show();
    if (!QTest::qWaitForWindowExposed(&about) || !okButtonOf(&about))
        return 1;
    out << "about " << sizeOf(&about) << ' ' << centre(okButtonOf(&about)) << '\n' << "done\n";
    out.flush();
    return 0;
}
