#ifndef WLPIXELS_H
#define WLPIXELS_H

#include <QImage>
#include <QList>
#include <QPoint>

// What a grab of the compositor's outputs shows.
namespace wlpixels {

// Sway's desktop where no window is: one grey.
const QRgb desktopGrey = qRgb(0x3f, 0x3f, 0x3f);

// True when image shows the scene over sway's desktop: tests/common's rule.
bool looksLikeScene(const QImage &image);

// The compositor's pointer as a grab of the bare desktop (of that colour)
// shows it: the pixels (relative to the grab) that differ from the desktop,
// and theirs.
struct PointerPicture
{
    QList<QPoint> points;
    QList<QRgb> colours;
};
PointerPicture pointerPicture(const QImage &desktopGrab, QRgb desktop = desktopGrey);

// Share of the pointer's pixels that image shows as the pointer has them;
// near 1 where the pointer is drawn, far lower over anything else.
double shareOfPointer(const PointerPicture &pointer, const QImage &image);

} // namespace wlpixels

#endif // WLPIXELS_H
