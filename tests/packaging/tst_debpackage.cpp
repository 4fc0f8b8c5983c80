#include "common/builtpath.h"
#include "common/saverrun.h"
#include "common/xsession.h"
#include "installedrun.h"
#include "installtree.h"
#include "common/xprobe.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The package names of a Depends or Recommends field, alternatives included:
// "libc6 (>= 2.34), libqt5gui5 (>= 5.15.1) | libqt5gui5-gles (>= 5.15.1)".
QStringList packageNames(const QString &field)
{
    QStringList names;
    for (const QString &dependency : field.split(QRegularExpression(QStringLiteral("[,|]")))) {
        const QString name = dependency.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            names.append(name);
    }
    names.sort();
    return names;
}

} // namespace

// dpkg-buildpackage -b makes blobmere_<version>_<arch>.deb of the last
// commit (tools/check-reproducible.sh leaves it in build-deb/): the installed
// files with the manual page compressed, the copyright and changelog, library
// dependencies found by dpkg-shlibdeps, a saver host recommended, the build
// date taken from the changelog; lintian finds nothing; unpacked, its saver
// runs.
class TestDebPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isNamedAsDebianNamesPackages();
    void holdsTheInstalledFiles();
    void dependsOnTheLibrariesItLinks();
    void lintianFindsNothing_data();
    void lintianFindsNothing();
    void buildDateIsTheChangelogsDate();
    void unpackedSaverRuns_data();
    void unpackedSaverRuns();

private:
    QString field(const char *name);

    QString package;
};

void TestDebPackage::initTestCase()
{
    const QDir folder(builtPath(BLOBMERE_DEB_DIR));
    const QStringList packages =
        folder.entryList({ QStringLiteral("blobmere_*.deb") }, QDir::Files);
    QVERIFY2(packages.size() == 1,
             qPrintable(folder.path() + " holds no single package: run tools/check-reproducible.sh deb"));
    package = folder.filePath(packages.first());
}

QString TestDebPackage::field(const char *name)
{
    const installtree::ToolRun deb = installtree::runTool(
        QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), package, QLatin1String(name) });
    return deb.exitCode == 0 ? QString::fromUtf8(deb.output).trimmed() : QString();
}

void TestDebPackage::isNamedAsDebianNamesPackages()
{
    const installtree::ToolRun architecture = installtree::runTool(
        QStringLiteral("dpkg"), { QStringLiteral("--print-architecture") });
    QCOMPARE(architecture.exitCode, 0);
    QCOMPARE(field("Package"), QStringLiteral("blobmere"));
    QCOMPARE(field("Architecture"), QString::fromUtf8(architecture.output).trimmed());
    // The changelog's version is the one CMake gives the saver (and the
    // Windows version record).
    QCOMPARE(field("Version"), QStringLiteral(BLOBMERE_VERSION));
    QCOMPARE(QFileInfo(package).fileName(),
             QStringLiteral("blobmere_%1_%2.deb").arg(field("Version"), field("Architecture")));
}

// The files of the install tree under /usr, the manual page compressed, with
// the copyright file and the changelog, owned by root, and nothing else.
void TestDebPackage::holdsTheInstalledFiles()
{
    const installtree::ToolRun contents =
        installtree::runTool(QStringLiteral("dpkg-deb"), { QStringLiteral("--contents"), package });
    QCOMPARE(contents.exitCode, 0);
    QStringList files;
    for (const QString &line : QString::fromUtf8(contents.output).split(QLatin1Char('\n'),
                                                                        Qt::SkipEmptyParts)) {
        // "-rwxr-xr-x root/root 123 2026-12-16 10:00 ./usr/libexec/xscreensaver/blobmere"
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(columns.size(), 6);
        QCOMPARE(columns.at(1), QStringLiteral("root/root"));
        if (columns.first().startsWith(QLatin1Char('d')))
            continue;
        const QString path = columns.last().mid(QStringLiteral("./usr/").size());
        QCOMPARE(columns.first(),
                 path == installtree::saverPath ? QStringLiteral("-rwxr-xr-x")
                                                : QStringLiteral("-rw-r--r--"));
        files.append(path);
    }
    files.sort();
    QStringList expected = QStringList(installtree::expectedFiles)
                               .replaceInStrings(QRegularExpression("^(share/man/.*)$"), "\\1.gz")
        + QStringList{ "share/doc/blobmere/changelog.gz", "share/doc/blobmere/copyright" };
    expected.sort();
    QCOMPARE(files, expected);
}

// dpkg-shlibdeps found Qt, OpenGL, xcb and Xlib, and the C and C++ run-times
// they stand on, and nothing else: no Wayland client library, as the saver
// reaches a compositor only through Qt's Wayland platform. Qt's packages are
// those of the Qt the saver was built with (Qt 5's X11Extras hands out Qt's
// X connection; Qt's D-Bus module asks UPower whether the machine runs on
// battery), and so is OpenGL's: Qt 6 links the vendor-neutral libOpenGL,
// which the saver's own OpenGL calls then go through as well.
void TestDebPackage::dependsOnTheLibrariesItLinks()
{
    const QString depends = field("Depends");
    const QStringList names = packageNames(depends);
    const QMap<int, QStringList> qtPackages = {
        { 5, { "libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5x11extras5", "libqt5dbus5", "libgl1" } },
        { 6, { "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6opengl6", "libqt6openglwidgets6",
               "libqt6dbus6", "libopengl0" } },
    };
    QVERIFY(qtPackages.contains(QT_VERSION_MAJOR));
    const QStringList needed = QStringList{ "libc6", "libstdc++6", "libxcb1", "libx11-6" }
        + qtPackages.value(QT_VERSION_MAJOR);
    for (const QString &name : needed)
        QVERIFY2(names.contains(name), qPrintable(depends));
    // The OpenGL ES build of Qt's GUI library stands in for the desktop one.
    const QStringList allowed = needed
        + QStringList{ "libgcc-s1", QStringLiteral("%1-gles").arg(qtPackages.value(QT_VERSION_MAJOR).at(1)) };
    for (const QString &name : names)
        QVERIFY2(allowed.contains(name), qPrintable(depends));
    QVERIFY(!names.contains(QLatin1String("xscreensaver")));
}

void TestDebPackage::lintianFindsNothing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("binary") << QStringLiteral("blobmere_*.deb");
    QTest::newRow("source") << QStringLiteral("blobmere_*.dsc");
}

void TestDebPackage::lintianFindsNothing()
{
    QFETCH(QString, pattern);
    const QDir folder(builtPath(BLOBMERE_DEB_DIR));
    const QStringList found = folder.entryList({ pattern }, QDir::Files);
    QVERIFY2(found.size() == 1,
             qPrintable(folder.path() + " holds no single " + pattern + ": run tools/check-reproducible.sh deb"));
    const installtree::ToolRun lintian = installtree::runTool(
        QStringLiteral("lintian"),
        { QStringLiteral("--display-info"), QStringLiteral("--pedantic"), QStringLiteral("--suppress-tags"),
          QStringLiteral("initial-upload-closes-no-bugs"), folder.filePath(found.first()) },
        300000);
    QVERIFY(lintian.finished);
    QStringList tags;
    for (const QString &line : QString::fromUtf8(lintian.output).split(QLatin1Char('\n'))) {
        if (QRegularExpression(QStringLiteral("^[EWIPX]: ")).match(line).hasMatch())
            tags.append(line);
    }
    QVERIFY2(tags.isEmpty(), qPrintable(tags.join(QLatin1Char('\n'))));
    QCOMPARE(lintian.exitCode, 0);
}

// dpkg builds with SOURCE_DATE_EPOCH at the changelog's date, which the
// compiler gives as the build date: the saver holds that date, in the
// compiler's "Mmm dd yyyy" form, as the UTF-16 text the settings dialog reads.
void TestDebPackage::buildDateIsTheChangelogsDate()
{
    const installtree::ToolRun changelog = installtree::runTool(
        QStringLiteral("dpkg-parsechangelog"),
        { QStringLiteral("-l"), builtPath(BLOBMERE_SOURCE_DIR "/debian/changelog"),
          QStringLiteral("-S"), QStringLiteral("Timestamp") });
    QCOMPARE(changelog.exitCode, 0);
    const QDate date = QDateTime::fromSecsSinceEpoch(changelog.output.trimmed().toLongLong(),
                                                     Qt::UTC).date();
    static const char *const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QString compilerDate = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(months[date.month() - 1]))
                                     .arg(date.day(), 2)
                                     .arg(date.year());

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QCOMPARE(installtree::runTool(QStringLiteral("dpkg"),
                                  { QStringLiteral("-x"), package, root.path() }).exitCode, 0);
    QFile saver(root.filePath(QStringLiteral("usr/") + installtree::saverPath));
    QVERIFY(saver.open(QIODevice::ReadOnly));
    const QByteArray binary = saver.readAll();
    const QByteArray utf16(reinterpret_cast<const char *>(compilerDate.utf16()),
                           compilerDate.size() * 2);
    QVERIFY2(binary.contains(utf16), qPrintable(compilerDate));
}

void TestDebPackage::unpackedSaverRuns_data()
{
    installedrun::addRows();
}

void TestDebPackage::unpackedSaverRuns()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const installtree::ToolRun unpack = installtree::runTool(
        QStringLiteral("dpkg"), { QStringLiteral("-x"), package, root.path() });
    QVERIFY2(unpack.exitCode == 0, unpack.errors.constData());
    installedrun::check(root.filePath(QStringLiteral("usr/") + installtree::saverPath));
}

QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_debpackage.moc"
