#include "common/saverrun.h"
#include "common/scenepixels.h"
#include "common/xsession.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The phases a trace file names, in the order written, without the times
// and the first paint's rectangle.
QStringList phases(const QString &path, QString *paintRect = nullptr)
{
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QRegularExpression line(QStringLiteral("^\\d+\\.\\d{6} \\d+\\.\\d{6} ([a-zA-Z ]+?)( -?\\d+ -?\\d+ \\d+ \\d+)?$"));
    for (const QByteArray &text : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(text));
        if (!match.hasMatch())
            continue;
        names << match.captured(1);
        if (paintRect && !match.captured(2).isEmpty())
            *paintRect = match.captured(2).trimmed();
    }
    return names;
}

} // namespace

// The timestamps the start-up benchmark reads (BLOBMERE_TRACE): one line per
// phase of a show-mode run, in the order the run goes through them, and a
// run that cannot write them runs as any other.
class TestPhaseTrace : public QObject
{
    Q_OBJECT

private slots:
    void showRun_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("a file") << true;
        QTest::newRow("a folder that does not exist") << false;
    }

    void showRun()
    {
        QFETCH(bool, writable);
        VirtualDisplay server({ QSize(640, 480) });
        QVERIFY(server.isRunning());
        XSession x(server.name());
        QVERIFY(x.isOpen());
        QTemporaryDir dir;
        const QString path = dir.filePath(writable ? QStringLiteral("trace") : QStringLiteral("none/trace"));

        SaverRun saver({ QStringLiteral("/s") }, server.name(), { QStringLiteral("BLOBMERE_TRACE=") + path });
        QTRY_COMPARE_WITH_TIMEOUT(x.topLevelWindows().size(), 1, 20000);
        if (writable) {
            QTRY_VERIFY_WITH_TIMEOUT(phases(path).contains(QStringLiteral("first paint")), 30000);
        } else {
            // No trace to read: the run is past its first paint once the
            // scene is on the screen.
            const unsigned long window = x.topLevelWindows().value(0).id;
            static_cast<void>(QTest::qWaitFor(
                [&] { return scenepixels::looksLikeScene(x.windowImage(window)); }, 2000));
        }
        x.tapKey("space");
        QVERIFY(saver.waitForExit(20000));
        QVERIFY(!saver.crashed());
        QCOMPARE(saver.exitCode(), 0);
        if (!writable) {
            QVERIFY(!QFile::exists(path));
            return;
        }

        // The first frame is drawn once the window is on the screen: a frame
        // drawn inside show() would never be presented.
        QString paintRect;
        QCOMPARE(phases(path, &paintRect),
                 QStringList({ "main", "application", "opengl checked", "initializeGL", "upscale program built",
                               "shader linked", "window shown", "first paint", "key", "quit", "loop returned",
                               "window destroying", "windows destroyed", "application destroyed" }));
        QCOMPARE(paintRect, QStringLiteral("0 0 640 480"));
    }
};

QTEST_GUILESS_MAIN(TestPhaseTrace)
#include "tst_phasetrace.moc"
