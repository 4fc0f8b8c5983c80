// blobmere-frame: renders frames of the scene to PNG files without a window,
// through the saver's own shaders and drawing code.

#include "framerender/offscreenscene.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace {

bool parseSize(const QString &text, QSize *size)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(text);
    if (!match.hasMatch())
        return false;
    *size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return size->width() > 0 && size->height() > 0;
}

// f.png becomes f-0000.png, f-0001.png, ... for a sequence.
QString numberedPath(const QString &path, int index)
{
    const QFileInfo info(path);
    const QString number = QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0'));
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + number
        + QLatin1Char('.') + suffix;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders the Blobmere scene to PNG without a window. iTime is the scene's "
        "clock: the saver advances it by 0.5 each second."));
    parser.addHelpOption();
    parser.addOptions({
        { QStringLiteral("size"), QStringLiteral("Frame size in pixels."), QStringLiteral("WxH"), QStringLiteral("640x360") },
        { QStringLiteral("time"), QStringLiteral("iTime of the (first) frame."), QStringLiteral("t"), QStringLiteral("0") },
        { QStringLiteral("out"), QStringLiteral("Output PNG; a sequence numbers it name-0000.png, ..."), QStringLiteral("file"), QStringLiteral("frame.png") },
        { QStringLiteral("frames"), QStringLiteral("Number of frames."), QStringLiteral("N"), QStringLiteral("1") },
        { QStringLiteral("step"), QStringLiteral("iTime between frames (0.02 = the saver's 25 ms)."), QStringLiteral("dt"), QStringLiteral("0.02") },
        { QStringLiteral("samples"), QStringLiteral("Multisampling of the framebuffer, as the render widget asks for."), QStringLiteral("n"), QStringLiteral("4") },
    });
    parser.process(app);

    QSize size;
    bool timeOk = false, framesOk = false, stepOk = false, samplesOk = false;
    const float time = parser.value(QStringLiteral("time")).toFloat(&timeOk);
    const int frames = parser.value(QStringLiteral("frames")).toInt(&framesOk);
    const float step = parser.value(QStringLiteral("step")).toFloat(&stepOk);
    const int samples = parser.value(QStringLiteral("samples")).toInt(&samplesOk);
    if (!parseSize(parser.value(QStringLiteral("size")), &size) || !timeOk || !framesOk || frames < 1
        || !stepOk || !samplesOk || samples < 0) {
        err << "blobmere-frame: bad argument; see --help\n";
        return 2;
    }

    OffscreenScene scene(samples, metaballsScene());
    if (!scene.isValid()) {
        err << "blobmere-frame: " << scene.errorString() << '\n';
        return 1;
    }

    const QString out = parser.value(QStringLiteral("out"));
    for (int i = 0; i < frames; ++i) {
        const QString path = frames == 1 ? out : numberedPath(out, i);
        // Each frame's time is computed from the first, not summed, so a long
        // sequence does not drift.
        if (!scene.render(size, time + float(i) * step).save(path, "PNG")) {
            err << "blobmere-frame: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
