#include "wlpixels.h"

#include "common/scenepixels.h"

#include <cstdlib>

namespace wlpixels {

namespace {

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

bool looksLikeScene(const QImage &image)
{
    return scenepixels::looksLikeScene(image, desktopGrey);
}

PointerPicture pointerPicture(const QImage &desktopGrab, QRgb desktop)
{
    PointerPicture pointer;
    for (int y = 0; y < desktopGrab.height(); ++y) {
        for (int x = 0; x < desktopGrab.width(); ++x) {
            const QRgb colour = desktopGrab.pixel(x, y);
            if (!near(colour, desktop, 32)) {
                pointer.points.append(QPoint(x, y));
                pointer.colours.append(colour);
            }
        }
    }
    return pointer;
}

double shareOfPointer(const PointerPicture &pointer, const QImage &image)
{
    if (pointer.points.isEmpty() || image.isNull())
        return 0.0;
    int same = 0;
    for (int i = 0; i < pointer.points.size(); ++i)
        same += near(image.pixel(pointer.points.at(i)), pointer.colours.at(i), 16);
    return double(same) / pointer.points.size();
}

} // namespace wlpixels
