#ifndef XSESSION_H
#define XSESSION_H

#include <QList>
#include "common/childprocess.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

typedef struct _XDisplay Display;

// A private Xvfb server with one or more X screens, ended with the object.
class VirtualDisplay
{
public:
    // displayNumber: the display to run as, or -1 for the first free one. A server
    // that cannot have it does not run.
    explicit VirtualDisplay(const QList<QSize> &screens = { QSize(1280, 1024) }, int displayNumber = -1);
    ~VirtualDisplay();

    bool isRunning() const { return !displayName.isEmpty(); }
    QString name() const { return displayName; }
    qint64 pid() const { return server.processId(); }

private:
    ChildProcess server;
    QString displayName;
};

// One top-level window as the X server sees it.
struct XWindow
{
    unsigned long id = 0;
    int screen = 0;
    QRect geometry;          // relative to its parent
    QString wmClass;         // the class part of WM_CLASS
    QString title;           // WM_NAME
};

// An Xlib connection for inspecting windows and sending XTest input.
class XSession
{
public:
    explicit XSession(const QString &displayName = QString());
    ~XSession();

    bool isOpen() const { return display != nullptr; }
    Display *handle() const { return display; }
    int screenCount() const;

    // Viewable children of each screen's root whose WM_CLASS class is wmClass.
    QList<XWindow> topLevelWindows(const QString &wmClass = QStringLiteral("Blobmere"));
    QList<unsigned long> children(unsigned long window);
    unsigned long parentOf(unsigned long window);
    QRect geometryOf(unsigned long window);   // relative to its parent
    // What the X server holds for the window's own area, pixel for pixel
    // (device pixels, whatever scale the window's toolkit works at); a null
    // image when the window is gone or not viewable.
    QImage windowImage(unsigned long window);

    // A plain top-level window filled with colour: a host's preview area for
    // the saver to live in, or a desktop for it to cover.
    unsigned long createWindow(const QRect &geometry, int screen = 0,
                               QRgb colour = qRgb(0, 0, 0), bool map = true);
    void destroyWindow(unsigned long window);
    // Changes a window's size as a host does when its preview area changes.
    void resizeWindow(unsigned long window, const QSize &size);

    // Sends the window's client a _NET_WM_PING and waits for its answer. The
    // client handles events in order, so an answer means every input event
    // sent before it has been handled, each on its own (a later motion would
    // otherwise be merged with an earlier one); no answer within timeoutMs
    // means its event loop no longer runs.
    bool ping(unsigned long window, int timeoutMs = 5000);

    void pressKey(const char *keysymName);
    void releaseKey(const char *keysymName);
    void tapKey(const char *keysymName);
    void pressButton(unsigned button);
    void releaseButton(unsigned button);
    void moveMouse(int screen, int x, int y);
    void sync();

private:
    Display *display = nullptr;
};

#endif // XSESSION_H
