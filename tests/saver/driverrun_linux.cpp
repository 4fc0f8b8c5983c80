#include "driverrun.h"

#include "common/xprobe.h"
#include "common/xsession.h"
#include "dialogs/qtsettings.h"
#include "dialogs/xfocus.h"

#include <QtTest>
#include <QtWidgets>

namespace {

class XvfbDisplay : public TestDisplay
{
public:
    explicit XvfbDisplay(const QList<QSize> &sizes) : server(sizes), sizes(sizes) {}
    QString name() const override { return server.name(); }
    QList<ScreenPlace> screens() const override
    {
        QList<ScreenPlace> places;
        for (int screen = 0; screen < sizes.size(); ++screen)
            places.append({ screen, QRect(QPoint(0, 0), sizes.at(screen)) });
        return places;
    }

private:
    VirtualDisplay server;
    const QList<QSize> sizes;
};

// A plain X window: the saver's window is its child, and shows in it.
class XHost : public PreviewHost
{
public:
    explicit XHost(XSession &x) : x(x), window(x.createWindow(rect, 0, qRgb(0, 128, 255))) {}
    ~XHost() override { destroy(); }
    QString handle() const override { return QString::number(window); }
    QRgb colour() const override { return qRgb(0, 128, 255); }
    bool holdsSaverWindow() override { return window && !x.children(window).isEmpty(); }
    QImage area() override { return xprobe::grab(x, 0, rect); }
    QImage saverPixels() override { return area(); }
    void destroy() override
    {
        if (window)
            x.destroyWindow(window);
        window = 0;
    }

private:
    const QRect rect{ 0, 0, 320, 240 };
    XSession &x;
    unsigned long window;
};

} // namespace

namespace driverrun {


std::unique_ptr<TestDisplay> display(const QList<QSize> &sizes)
{
    return std::unique_ptr<TestDisplay>(new XvfbDisplay(sizes));
}

std::unique_ptr<PreviewHost> previewHost(XSession &x, const QString &)
{
    return std::unique_ptr<PreviewHost>(new XHost(x));
}

// The dialog laid out here, with OpenGL, on the test's own display.
QRect settingsPreviewPlace()
{
    QCoreApplication::setApplicationName(QStringLiteral("Blobmere"));
    QtSettings settings(nullptr);
    settings.show();
    if (!QTest::qWaitForWindowExposed(&settings))
        return QRect();
    QGridLayout *inner = qobject_cast<QGridLayout *>(settings.findChild<QGroupBox *>()->layout());
    QWidget *preview = inner->itemAtPosition(2, 0)->widget();
    return QRect(preview->mapTo(&settings, QPoint(0, 0)), preview->size());
}

void pressEscapeIn(XSession &x, const XWindow &window, const QString &)
{
    focusXWindow(x, window.id);
    x.tapKey("Escape");
}

std::unique_ptr<SaverProcess> start(const QStringList &arguments, const QString &displayName,
                                    const QStringList &environment, const QString &dataHome)
{
    return startSaver(arguments, displayName, QStringList(environment) << QStringLiteral("XDG_DATA_HOME=") + dataHome);
}

QString shaderLogPath(const QString &dataHome)
{
    return dataHome + QStringLiteral("/Blobmere/Blobmere.log");
}

} // namespace driverrun
