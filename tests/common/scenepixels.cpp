#include "common/scenepixels.h"

#include <QSet>

namespace scenepixels {

bool looksLikeScene(const QImage &image, QRgb background, QString *why)
{
    if (image.isNull()) {
        if (why)
            *why = QStringLiteral("no picture");
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb backgroundColour = background & 0xffffff;
    QSet<QRgb> colours;
    qint64 lit = 0;
    qint64 leftOver = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x] & 0xffffff;
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) > 60)
                ++lit;
            if (background != noBackground && pixel == backgroundColour)
                ++leftOver;
            if (colours.size() < 1000)
                colours.insert(pixel);
        }
    }
    const qint64 pixels = qint64(rgb.width()) * rgb.height();
    const double litShare = double(lit) / pixels;
    // A small preview has fewer pixels to shade: ask for colours in
    // proportion, up to 200 for anything of 160x120 and more.
    const int coloursWanted = int(qMin<qint64>(200, qMax<qint64>(20, pixels / 100)));
    if (why) {
        *why = QStringLiteral("%1% lit, %2 colours, %3 background pixels")
                   .arg(int(litShare * 100)).arg(colours.size()).arg(leftOver);
    }
    return leftOver == 0 && litShare > 0.05 && litShare < 0.98 && colours.size() >= coloursWanted;
}

} // namespace scenepixels
