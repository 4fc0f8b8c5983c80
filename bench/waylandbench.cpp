// blobmere-wayland-bench: the saver's full-screen window at 1280x720 on a
// headless sway (Qt's Wayland platform; Mesa's software renderer hands each
// frame to the compositor in shared memory) against the same build on Xvfb
// (Qt's X platform), taking turns in one run, and the frames per second each
// presented. Run as root it runs sway as the tests' own user.
//
//   build/blobmere-wayland-bench [ROUNDS]      (default 3)

#include "common/saverrun.h"
#include "common/xsession.h"
#include "wayland/swaysession.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

// blobmere-bench --window in the given environment: its presented frames per
// second, or 0 when it gave no figure.
double framesPerSecond(QStringList environment, const QString &display)
{
    SaverRun bench({ QStringLiteral("--window") }, display,
                   environment << QStringLiteral("BLOBMERE_BENCH_MS=8000"), QStringLiteral(BLOBMERE_BENCH));
    if (!bench.waitForExit(180000))
        return 0;
    const QString output = QString::fromLocal8Bit(bench.process().readAllStandardOutput());
    const QRegularExpression figure(QStringLiteral("full-screen render widget, (\\d+x\\d+).*, ([0-9.]+) frames/s"));
    const QRegularExpressionMatch match = figure.match(output);
    if (!match.hasMatch() || match.captured(1) != QLatin1String("1280x720")) {
        out << "no figure:\n" << output << bench.standardError() << '\n';
        return 0;
    }
    return match.captured(2).toDouble();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;

    SwaySession sway({ QSize(1280, 720) });
    if (!sway.error().isEmpty()) {
        out << "no compositor: " << sway.error() << '\n';
        return 1;
    }
    VirtualDisplay xvfb({ QSize(1280, 720) });
    if (!xvfb.isRunning()) {
        out << "no X server\n";
        return 1;
    }

    QList<double> x, wayland, ratios;
    out << "presented frames per second, full-screen window 1280x720, llvmpipe\n"
        << "round   Xvfb (xcb)   sway (wayland)   sway / Xvfb\n";
    out.flush();
    for (int round = 1; round <= rounds; ++round) {
        x.append(framesPerSecond({ QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("WAYLAND_DISPLAY") },
                                 xvfb.name()));
        wayland.append(framesPerSecond(sway.clientEnvironment() << QStringLiteral("QT_QPA_PLATFORM=wayland"),
                                       QString()));
        // Each round's two runs share the machine's load of the moment: their
        // ratio is steadier than either figure.
        ratios.append(x.last() > 0 ? wayland.last() / x.last() : 0);
        out << QString::number(round).leftJustified(8) << QString::number(x.last(), 'f', 2).rightJustified(12)
            << QString::number(wayland.last(), 'f', 2).rightJustified(17)
            << QString::number(ratios.last(), 'f', 2).rightJustified(14) << '\n';
        out.flush();
    }
    out << "median  " << QString::number(median(x), 'f', 2).rightJustified(12)
        << QString::number(median(wayland), 'f', 2).rightJustified(17)
        << QString::number(median(ratios), 'f', 2).rightJustified(14) << '\n';
    return sway.stop() ? 0 : 1;
}
