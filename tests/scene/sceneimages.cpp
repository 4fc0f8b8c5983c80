#include "sceneimages.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

FrameDifference compareFrames(const QImage &rendered, const QImage &expected, int tolerance)
{
    FrameDifference result;
    const QImage a = rendered.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    result.image = QImage(b.size(), QImage::Format_RGB32);
    result.image.fill(Qt::black);
    if (a.size() != b.size()) {
        result.largest = 255;
        result.beyond = b.width() * b.height();
        return result;
    }
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q)) });
            result.largest = std::max(result.largest, d);
            if (d > tolerance)
                ++result.beyond;
            const int shown = std::min(255, d * 8);
            result.image.setPixel(x, y, qRgb(shown, shown, shown));
        }
    }
    return result;
}

QString saveMismatch(const QString &name, const QImage &rendered, const QImage &expected,
                     const FrameDifference &difference)
{
    const QString base = QDir::current().absoluteFilePath(name);
    rendered.save(base + QStringLiteral("-rendered.png"));
    expected.save(base + QStringLiteral("-expected.png"));
    difference.image.save(base + QStringLiteral("-diff.png"));
    return base + QStringLiteral("-{rendered,expected,diff}.png");
}
