#include "common/scenepixels.h"

#include "common/scenerule.h"

namespace scenepixels {

bool looksLikeScene(const QImage &image, QRgb background, QString *why)
{
    if (image.isNull()) {
        if (why)
            *why = QStringLiteral("no picture");
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    SceneRule rule(background);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const unsigned rowEdges = (y == 0 ? unsigned(SceneRule::Top) : 0u)
            | (y == rgb.height() - 1 ? unsigned(SceneRule::Bottom) : 0u);
        for (int x = 0; x < rgb.width(); ++x) {
            rule.add(line[x], rowEdges | (x == 0 ? unsigned(SceneRule::Left) : 0u)
                                  | (x == rgb.width() - 1 ? unsigned(SceneRule::Right) : 0u));
        }
    }
    if (why) {
        *why = QStringLiteral("%1% lit, %2 colours, %3 background pixels%4")
                   .arg(int(rule.litShare() * 100))
                   .arg(rule.colourCount())
                   .arg(rule.backgroundPixels())
                   .arg(rule.backgroundAlongAnEdge() ? QStringLiteral(", an edge all background") : QString());
    }
    return rule.isScene();
}

} // namespace scenepixels
