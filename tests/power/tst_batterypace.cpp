// The real saver in show mode, on small virtual X screens, told by UPower
// whether the machine runs on battery: python3-dbusmock's upower template on
// a D-Bus daemon of the test's own, which the saver takes for the system bus
// (DBUS_SYSTEM_BUS_ADDRESS). On battery it draws half as many frames, and
// its CPU time, read from /proc, falls with them; on mains, and wherever the
// power source cannot be known, it draws at the full rate.
//
// The scene is drawn at full resolution throughout (BLOBMERE_FULL_RESOLUTION):
// where frames come slower than the mains interval, the adaptive resolution
// would draw the mains frames smaller, and the comparison would measure that
// instead of the pace. The screens are small so that a busy machine keeps up
// with the mains pace.

#include "power/systembus.h"

#include "common/cputime.h"
#include "common/powerspans.h"
#include "common/saverrun.h"
#include "common/savertrace.h"
#include "common/xsession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <numeric>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long the saver's cost is measured in each state, in seconds: it is
// compared as the median of the ticks of each second.
const int spanSeconds = 8;
// On battery the saver uses at most this share of its CPU time on mains.
const double batteryShare = 0.6;
const QSize screen(160, 120);

// The saver in show mode with its trace ("<wall> <cpu> frame <animation>"
// for each frame drawn) in a folder of its own, given busAddress for the
// system bus.
class PacedRun
{
public:
    PacedRun(const QString &displayName, const QString &busAddress)
        : tracePath(folder.filePath(QStringLiteral("trace")))
        , started(wallNow())
        , saver({ QStringLiteral("/s") }, displayName,
                { QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + busAddress,
                  QStringLiteral("BLOBMERE_TRACE=") + tracePath,
                  QStringLiteral("BLOBMERE_FULL_RESOLUTION=1") })
        , pid(saver.process().processId())
    {
    }

    // The frames drawn so far.
    QList<TraceFrame> frames() const { return framesIn(tracePath); }

    int framesBetween(double from, double to) const
    {
        return int(::framesBetween(frames(), from, to).size());
    }

    // Its first frames drawn, within the minute a busy machine may take. The
    // first seconds of a run cost more than the rest (libraries loaded,
    // shaders compiled): the spans start once it has drawn a hundred.
    bool waitForFrames()
    {
        const int settled = 100;
        return QTest::qWaitFor([this] { return frames().size() >= settled || !saver.isRunning(); }, 60000)
            && frames().size() >= settled;
    }

    // Seconds from its start to its first frame.
    double firstFrameAfter() const
    {
        const QList<TraceFrame> drawn = frames();
        return drawn.isEmpty() ? -1 : drawn.first().wall - started;
    }

    QTemporaryDir folder;
    const QString tracePath;
    const double started;
    SaverRun saver;
    const qint64 pid;
};

// A Unix socket that takes connections and never answers, as a wedged bus
// daemon does: the kernel completes each connection into its backlog.
class SilentSocket
{
public:
    explicit SilentSocket(const QString &path)
    {
        sockaddr_un where = {};
        where.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (name.size() >= int(sizeof where.sun_path))
            return;
        memcpy(where.sun_path, name.constData(), size_t(name.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 || ::listen(fd, 16) != 0)) {
            ::close(fd);
            fd = -1;
        }
    }
    ~SilentSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool isListening() const { return fd >= 0; }

private:
    int fd = -1;
};

qint64 sum(const QList<qint64> &samples)
{
    return std::accumulate(samples.begin(), samples.end(), qint64(0));
}

// The lines of standard error that one run printed and the other did not.
QStringList linesOnlyIn(const QByteArray &errors, const QByteArray &reference)
{
    const QStringList referenceLines = QString::fromLocal8Bit(reference).split(QLatin1Char('\n'));
    QStringList extra;
    for (const QString &line : QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!referenceLines.contains(line))
            extra.append(line);
    }
    return extra;
}

} // namespace

class TestBatteryPace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsThePowerSource_data();
    void followsThePowerSource();
    void mainsWhereUnknown_data();
    void mainsWhereUnknown();

private:
    QScopedPointer<VirtualDisplay> display;
    QScopedPointer<VirtualDisplay> secondDisplay;
};

void TestBatteryPace::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(BLOBMERE_DBUS_DAEMON)), "dbus-daemon is missing: run tools/setup.sh");
    display.reset(new VirtualDisplay({ screen }));
    secondDisplay.reset(new VirtualDisplay({ screen }));
    QVERIFY(display->isRunning());
    QVERIFY(secondDisplay->isRunning());
}

void TestBatteryPace::followsThePowerSource_data()
{
    // What UPower says in turn, the first at the saver's start: "mains" or
    // "battery", or "absent" (not on the bus).
    QTest::addColumn<QStringList>("states");
    QTest::newRow("mains, battery, mains again") << QStringList{ "mains", "battery", "mains" };
    QTest::newRow("battery at the start, then mains") << QStringList{ "battery", "mains" };
    QTest::newRow("UPower started on battery, then gone") << QStringList{ "absent", "battery", "absent" };
}

// The saver's cost in each state over the same span, beside a second saver
// on mains that costs the same throughout: on battery, a second costs it at
// most 60% of what it costs on mains or without UPower, before and after,
// each taken as a share of its neighbour's second (medians of each span's
// seconds). The neighbour's cost takes the place of a fixed figure: on a
// machine whose other work comes and goes, a frame's CPU time swings by half
// between spans, and both savers' the same way. It draws half the frames too.
void TestBatteryPace::followsThePowerSource()
{
    QFETCH(QStringList, states);
    PrivateSystemBus bus;
    QVERIFY(bus.isRunning());
    std::unique_ptr<UPowerMock> upower;
    const auto enter = [&](const QString &state) {
        if (state == QLatin1String("absent")) {
            if (upower)
                QVERIFY(upower->stop());
            upower.reset();
            return;
        }
        const bool battery = state == QLatin1String("battery");
        if (upower) {
            QVERIFY(upower->setOnBattery(battery));
            return;
        }
        upower.reset(new UPowerMock(bus, battery));
        QVERIFY2(upower->isRunning(), qPrintable("UPower's stand-in did not start: " + upower->errors()));
    };

    enter(states.first());
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir folder;
    PacedRun neighbour(secondDisplay->name(), QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus")));
    PacedRun run(display->name(), bus.address());
    QVERIFY2(neighbour.waitForFrames(), "the saver beside it drew no frames");
    QVERIFY2(run.waitForFrames(), "the saver drew no frames");

    QList<powerspans::Span> spans;
    for (int i = 0; i < states.size(); ++i) {
        if (i > 0) {
            enter(states.at(i));
            if (QTest::currentTestFailed())
                return;
        }
        // The saver hears of the change within milliseconds: the span is the measurement.
        spans.append(powerspans::measure(states.at(i), states.at(i) == QLatin1String("battery"), run.pid,
                                         neighbour.pid, spanSeconds,
                                         [&run](double from, double to) { return run.framesBetween(from, to); }));
        QVERIFY2(run.saver.isRunning() && spans.last().ticks > 0, "the saver is gone");
        QVERIFY2(neighbour.saver.isRunning() && spans.last().neighbourTicks > 0, "the saver beside it is gone");
    }
    const QString beyond = powerspans::batteryBeyond(spans, batteryShare);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
    QVERIFY(run.saver.isRunning());
}

void TestBatteryPace::mainsWhereUnknown_data()
{
    // Where the saver's system bus is: "none" (nothing at its address), a
    // daemon without UPower, or "silent" (a socket that takes connections
    // and never answers, as a wedged daemon does).
    QTest::addColumn<QString>("bus");
    QTest::newRow("no system bus") << "none";
    QTest::newRow("no UPower on the bus") << "no UPower";
    QTest::newRow("a bus that never answers") << "silent";
}

// Where the power source cannot be known the saver keeps the mains pace:
// beside a saver told it is on battery, over the same seconds, that one draws
// at most 60% as many frames. The two savers' CPU time is printed, not
// compared: what a frame costs differs between two processes (in one span the
// saver on battery was seen paying 1.15 ticks a frame, the other 0.82), and
// the share a battery's frames cost is measured on one saver across its
// states in followsThePowerSource, UPower gone among them. It starts as soon
// as the other does and prints nothing more.
void TestBatteryPace::mainsWhereUnknown()
{
    QFETCH(QString, bus);
    PrivateSystemBus referenceBus;
    QVERIFY(referenceBus.isRunning());
    UPowerMock upower(referenceBus, true);
    QVERIFY2(upower.isRunning(), qPrintable("UPower's stand-in did not start: " + upower.errors()));

    QTemporaryDir folder;
    std::unique_ptr<PrivateSystemBus> ownBus;
    std::unique_ptr<SilentSocket> silent;
    QString address = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus-here"));
    if (bus == QLatin1String("no UPower")) {
        ownBus.reset(new PrivateSystemBus);
        QVERIFY(ownBus->isRunning());
        address = ownBus->address();
    } else if (bus == QLatin1String("silent")) {
        silent.reset(new SilentSocket(folder.filePath(QStringLiteral("silent"))));
        QVERIFY(silent->isListening());
        address = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("silent"));
    }

    PacedRun reference(display->name(), referenceBus.address());
    PacedRun run(secondDisplay->name(), address);
    QVERIFY2(reference.waitForFrames(), "the saver on battery drew no frames");
    QVERIFY2(run.waitForFrames(), "the saver drew no frames");
    // libdbus waits 25 s at each step for a daemon that never answers.
    QVERIFY2(run.firstFrameAfter() < reference.firstFrameAfter() + 5,
             qPrintable(QStringLiteral("its first frame came %1 s after its start, the other's %2 s")
                            .arg(run.firstFrameAfter())
                            .arg(reference.firstFrameAfter())));

    const double from = wallNow();
    const QList<QList<qint64>> seconds = cputime::ticksEachSecond({ run.pid, reference.pid }, spanSeconds);
    const double to = wallNow();
    const int frames = run.framesBetween(from, to);
    const int batteryFrames = reference.framesBetween(from, to);
    qInfo("%s: %d frames in %d s, %lld ticks (median %.1f a second); beside it on battery: %d frames, %lld ticks "
          "(median %.1f)",
          qPrintable(bus), frames, spanSeconds, sum(seconds.at(0)), cputime::median(seconds.at(0)), batteryFrames,
          sum(seconds.at(1)), cputime::median(seconds.at(1)));
    QVERIFY2(batteryFrames > 0 && batteryFrames <= batteryShare * frames,
             qPrintable(QStringLiteral("%1 frames, %2 on battery beside it").arg(frames).arg(batteryFrames)));

    const QStringList extra = linesOnlyIn(run.saver.standardError(), reference.saver.standardError());
    QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char('\n'))));
    QVERIFY(run.saver.isRunning());
}

QTEST_MAIN(TestBatteryPace)
#include "tst_batterypace.moc"
