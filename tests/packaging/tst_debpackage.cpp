#include "common/saverrun.h"
#include "common/xsession.h"
#include "installedrun.h"
#include "installtree.h"
#include "windows/xprobe.h"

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

// cpack -G DEB in the build folder makes blobmere_<version>_<arch>.deb: the
// installed files, library dependencies found by dpkg-shlibdeps, XScreenSaver
// recommended; unpacked, its saver runs.
class TestDebPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isNamedAsDebianNamesPackages();
    void holdsTheInstalledFiles();
    void dependsOnTheLibrariesItLinks();
    void unpackedSaverRuns_data();
    void unpackedSaverRuns();

private:
    QString field(const char *name);

    QTemporaryDir output;
    QString package;
};

void TestDebPackage::initTestCase()
{
    QVERIFY(output.isValid());
    const installtree::ToolRun cpack = installtree::runTool(
        QStringLiteral(CPACK_COMMAND), { QStringLiteral("-G"), QStringLiteral("DEB"),
                                         QStringLiteral("-B"), output.path() },
        300000, QStringLiteral(BUILD_DIR));
    QVERIFY(cpack.finished);
    QVERIFY2(cpack.exitCode == 0, cpack.output + cpack.errors);

    const QStringList packages = QDir(output.path()).entryList({ QStringLiteral("*.deb") });
    QCOMPARE(packages.size(), 1);
    package = output.filePath(packages.first());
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
    QVERIFY(!field("Version").isEmpty());
    QCOMPARE(QFileInfo(package).fileName(),
             QStringLiteral("blobmere_%1_%2.deb").arg(field("Version"), field("Architecture")));
}

// The files of the install tree under /usr, owned by root, and nothing else.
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
    QCOMPARE(files, installtree::expectedFiles);
}

// dpkg-shlibdeps found Qt, OpenGL, xcb and Xlib, and the C and C++ run-times
// they stand on, and nothing else. Qt's packages are those of the Qt the saver
// was built with (Qt 5's X11Extras hands out Qt's X connection), and so is
// OpenGL's: Qt 6 links the vendor-neutral libOpenGL, which the saver's own
// OpenGL calls then go through as well.
void TestDebPackage::dependsOnTheLibrariesItLinks()
{
    const QString depends = field("Depends");
    const QStringList names = packageNames(depends);
    const QMap<int, QStringList> qtPackages = {
        { 5, { "libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5x11extras5", "libgl1" } },
        { 6, { "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6opengl6", "libqt6openglwidgets6",
               "libopengl0" } },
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
