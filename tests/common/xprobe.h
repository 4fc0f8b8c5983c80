#ifndef XPROBE_H
#define XPROBE_H

#include <QImage>
#include <QRect>

class XSession;

// What the windows tests ask of the X server beyond what XSession offers:
// which windows were mapped, what the pointer looks like, and which pixels the
// screen shows.
namespace xprobe {

// Starts noting the windows mapped on the screen's root from now on.
void watchMaps(XSession &x, int screen);
// Whether a window was mapped on a watched root since watchMaps.
bool sawAMap(XSession &x);

// Whether the window is mapped and all its ancestors too.
bool viewable(XSession &x, unsigned long window);

// The saver's window inside host once its event loop handles events; 0 when
// none comes within the timeout.
unsigned long embeddedWindow(XSession &x, unsigned long host, int timeoutMs = 20000);

// True when the pointer's current image has no visible pixel.
bool pointerInvisible(XSession &x);

// The pixels the screen shows in rect (root coordinates of the given screen).
QImage grab(XSession &x, int screen, const QRect &rect);

// Share of pixels of image that are exactly colour (alpha ignored).
double shareOf(const QImage &image, QRgb colour);

// Children of the screen's root from bottom to top of the stacking order.
QList<unsigned long> stacking(XSession &x, int screen);

// Whether the window asks to be full screen (_NET_WM_STATE_FULLSCREEN).
bool asksForFullScreen(XSession &x, unsigned long window);

// Key auto-repeat on or off for the whole server: a key held across a
// saver's start must not repeat into a press.
void setAutoRepeat(XSession &x, bool on);

} // namespace xprobe

#endif // XPROBE_H
