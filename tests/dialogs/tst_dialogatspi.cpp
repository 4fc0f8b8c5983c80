#include "common/childprocess.h"
#include "common/environmententries.h"
#include "common/saverrun.h"
#include "common/xsession.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <unistd.h>

namespace {

// The objects of a window from atspi-dialogs.py, each with its children
// flattened in.
void flatten(const QJsonObject &node, QList<QJsonObject> *all)
{
    all->append(node);
    for (const QJsonValue child : node.value(QLatin1String("children")).toArray())
        flatten(child.toObject(), all);
}

QString describe(const QJsonObject &node)
{
    return node.value(QLatin1String("role")).toString() + QStringLiteral(" '")
        + node.value(QLatin1String("name")).toString() + QLatin1Char('\'');
}

// The names of the window's objects that take the focus; fails the test
// where one has none.
QStringList focusableNames(const QList<QJsonObject> &window)
{
    QStringList names;
    for (const QJsonObject &node : window) {
        if (!node.value(QLatin1String("focusable")).toBool())
            continue;
        const QString name = node.value(QLatin1String("name")).toString().trimmed();
        if (name.isEmpty())
            qWarning("no name: %s", qPrintable(describe(node)));
        names.append(name);
    }
    return names;
}

// The accessibility bus's address as at-spi's launcher publishes it on the
// X root window, where Qt 5's bridge reads it as it starts; empty until then.
QByteArray publishedBus(XSession &x)
{
    const Atom property = XInternAtom(x.handle(), "AT_SPI_BUS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QByteArray address;
    if (XGetWindowProperty(x.handle(), DefaultRootWindow(x.handle()), property, 0, 4096, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success && data) {
        address = QByteArray(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    return address;
}

QJsonObject firstWithRole(const QList<QJsonObject> &window, const QString &role)
{
    for (const QJsonObject &node : window) {
        if (node.value(QLatin1String("role")).toString() == role)
            return node;
    }
    return {};
}

} // namespace

// The dialogs as Orca reads them: through AT-SPI, at-spi2-core's bus and
// registry started here on a private session bus, and Debian's pyatspi
// (atspi-dialogs.py). The built saver's settings dialog and the About
// dialog that its About button opens, pressed through AT-SPI's action as a
// screen reader's user does: every object that takes the focus has a name,
// the live preview is an animation named and described in the dialog's
// language.
class TestDialogAtSpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
            QFAIL("at-spi2-core is not installed: run tools/setup.sh");
        mark = "BLOBMERE_ATSPI_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(mark.split('=').at(0)), QString::fromLatin1(mark.split('=').at(1)));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("HOME"), home.path());

        bus.setProcessEnvironment(environment);
        bus.start(QStringLiteral("dbus-daemon"),
                  { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        QVERIFY(bus.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
        address = QString::fromLatin1(bus.readLine().trimmed());
        QVERIFY(!address.isEmpty());

        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        launcher.setProcessEnvironment(environment);
        launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), { QStringLiteral("--launch-immediately") });
        QVERIFY(launcher.waitForStarted(10000));
        // Qt 5's bridge, told at its start that a screen reader listens,
        // registers at once, on the connection it has then: the one to the
        // bus published on the root window, as in an X session; otherwise it
        // asks the session bus, too late, and is never seen. The test's
        // connection keeps the X server from resetting, which would take the
        // property away with the launcher's.
        QVERIFY(x.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!publishedBus(x).isEmpty(), 10000);
    }

    void cleanupTestCase()
    {
        launcher.terminate();
        launcher.waitForFinished(5000);
        bus.terminate();
        bus.waitForFinished(5000);
        for (pid_t pid : processesWithEntry(mark))
            ::kill(pid, SIGTERM);
        QTRY_VERIFY2_WITH_TIMEOUT(processesWithEntry(mark).isEmpty(), "a process of the accessibility bus is left", 10000);
    }

    void dialogs_data()
    {
        QTest::addColumn<QStringList>("language");
        QTest::addColumn<QString>("aboutButton");
        QTest::addColumn<QString>("previewName");
        QTest::addColumn<QString>("previewDescription");

        QTest::newRow("English") << QStringList{ QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("LANGUAGE") }
                                 << QStringLiteral("About...") << QStringLiteral("Live preview")
                                 << QStringLiteral("The screen saver's animated scene: soft spheres that drift "
                                                   "and melt into one another while the camera circles them.");
        QTest::newRow("German") << QStringList{ QStringLiteral("LC_ALL=de_DE.UTF-8"), QStringLiteral("LANGUAGE=de") }
                                << QStringLiteral("Über...") << QStringLiteral("Live-Vorschau")
                                << QStringLiteral("Die bewegte Szene des Bildschirmschoners: weiche Kugeln, die "
                                                  "treiben und ineinander verschmelzen, während die Kamera sie "
                                                  "umkreist.");
    }

    void dialogs()
    {
        QFETCH(QStringList, language);
        QFETCH(QString, aboutButton);
        QFETCH(QString, previewName);
        QFETCH(QString, previewDescription);

        // Qt's bridge speaks only when a screen reader is said to be there;
        // the variable says so without one.
        SaverRun saver({ QStringLiteral("/c") }, QString(),
                       QStringList{ QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address,
                                    QString::fromLatin1(mark), QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1") }
                           + language);
        QVERIFY(saver.isRunning());

        ChildProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        reader.setProcessEnvironment(environment);
        // Debian's Python, which has pyatspi, whatever python3 PATH finds.
        reader.start(QStringLiteral("/usr/bin/python3"),
                     { QFINDTESTDATA("atspi-dialogs.py"), QString::number(saver.process().processId()), aboutButton });
        QVERIFY(reader.waitForFinished(60000));
        const QByteArray errors = reader.readAllStandardError();
        QVERIFY2(reader.exitCode() == 0, errors.constData());
        const QJsonArray windows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        QCOMPARE(windows.size(), 2);

        QList<QJsonObject> settings;
        flatten(windows.at(0).toObject(), &settings);
        QList<QJsonObject> about;
        flatten(windows.at(1).toObject(), &about);
        QCOMPARE(settings.first().value(QLatin1String("role")).toString(), QStringLiteral("dialog"));
        QCOMPARE(about.first().value(QLatin1String("role")).toString(), QStringLiteral("dialog"));

        QStringList names = focusableNames(settings);
        QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1String(", "))));
        names.sort();
        QStringList expected{ QStringLiteral("OK"), QStringLiteral("Recommended tune"), aboutButton };
        expected.sort();
        QCOMPARE(names, expected);

        const QJsonObject preview = firstWithRole(settings, QStringLiteral("animation"));
        QCOMPARE(preview.value(QLatin1String("name")).toString(), previewName);
        QCOMPARE(preview.value(QLatin1String("description")).toString(), previewDescription);
        QVERIFY(preview.value(QLatin1String("showing")).toBool());
        QCOMPARE(firstWithRole(settings, QStringLiteral("filler")), QJsonObject());

        names = focusableNames(about);
        QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1String(", "))));
        QVERIFY2(names.contains(QStringLiteral("A Generalization of Algebraic Surface Drawing"))
                     && names.contains(QStringLiteral("Based on metaballs shader")) && names.contains(QStringLiteral("OK")),
                 qPrintable(names.join(QLatin1String(", "))));
        QVERIFY(!firstWithRole(about, QStringLiteral("separator")).isEmpty());

        saver.process().terminate();
        QVERIFY(saver.waitForExit(10000));
    }

private:
    XSession x;
    QTemporaryDir home;
    QByteArray mark;
    ChildProcess bus;
    ChildProcess launcher;
    QString address;
};

QTEST_GUILESS_MAIN(TestDialogAtSpi)
#include "tst_dialogatspi.moc"
