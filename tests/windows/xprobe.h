#ifndef XPROBE_H
#define XPROBE_H

#include <QImage>
#include <QRect>

class XSession;

// What the windows tests ask of the X server beyond what XSession offers:
// whether the saver's event loop has handled everything sent so far, what the
// pointer looks like, and which pixels the screen shows.
namespace xprobe {

// Sends the window's client a _NET_WM_PING and waits for its answer. The
// client handles events in order, so an answer means every input event sent
// before it has been handled, each on its own (a later motion would
// otherwise be merged with an earlier one); no answer within timeoutMs means
// its event loop no longer runs.
bool ping(XSession &x, unsigned long window, int timeoutMs = 5000);

// Starts noting the windows mapped on the screen's root from now on.
void watchMaps(XSession &x, int screen);
// Whether a window was mapped on a watched root since watchMaps.
bool sawAMap(XSession &x);

// Whether the window is mapped and all its ancestors too.
bool viewable(XSession &x, unsigned long window);

// True when the pointer's current image has no visible pixel.
bool pointerInvisible(XSession &x);

// The pixels the screen shows in rect (root coordinates of the given screen).
QImage grab(XSession &x, int screen, const QRect &rect);

// Share of pixels of image that are exactly colour (alpha ignored).
double shareOf(const QImage &image, QRgb colour);

// An ordinary top-level window filled with colour, mapped.
unsigned long createWindow(XSession &x, const QRect &geometry, int screen, QRgb colour);

// Children of the screen's root from bottom to top of the stacking order.
QList<unsigned long> stacking(XSession &x, int screen);

// Whether the window asks to be full screen (_NET_WM_STATE_FULLSCREEN).
bool asksForFullScreen(XSession &x, unsigned long window);

// Key auto-repeat on or off for the whole server: a key held across a
// saver's start must not repeat into a press.
void setAutoRepeat(XSession &x, bool on);

} // namespace xprobe

#endif // XPROBE_H
