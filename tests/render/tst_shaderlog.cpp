#include "common/shaderlogpath.h"
#include "render/scenechoice.h"
#include "render/shaderlog.h"
#include "probewidget.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QSignalSpy>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Shaders that do not compile, as a resource file the build puts beside
// this program.
QString brokenShaders()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/broken.rcc");
}

} // namespace

// A shader program that cannot be built leaves its log in the user's data
// folder, made when first needed; the widget shows black, not the square it
// would draw without a program, and says once that it cannot draw.
class TestShaderLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(QFileInfo(expectedShaderLogPath()).absolutePath()).removeRecursively();
    }

    void cleanup()
    {
        QResource::unregisterResource(brokenShaders());
    }

    // With no shader sources at all there is no compiler log: the file is
    // still created, or emptied when an older one is there.
    void missingSourcesEmptyTheLog()
    {
        QVERIFY(QDir().mkpath(QFileInfo(expectedShaderLogPath()).absolutePath()));
        writeFile(expectedShaderLogPath(), "an older run's log\n");
        ProbeWidget widget;
        showAndPaint(widget);
        QCOMPARE(readAll(expectedShaderLogPath()), QByteArray());
        QVERIFY(QFile::exists(expectedShaderLogPath()));
    }

    // The log's folder is not there until the first log needs it.
    void theLogsFolderIsMadeWhenFirstNeeded()
    {
        QVERIFY(QResource::registerResource(brokenShaders()));
        QVERIFY(!QFileInfo::exists(QFileInfo(expectedShaderLogPath()).absolutePath()));
        ProbeWidget widget;
        showAndPaint(widget);
        QVERIFY2(readAll(expectedShaderLogPath()).contains("undeclaredColour"), qPrintable(expectedShaderLogPath()));
    }

    void compileErrorIsLoggedOnceAndReplacesTheOldLog()
    {
        QVERIFY(QResource::registerResource(brokenShaders()));
        QVERIFY(QDir().mkpath(QFileInfo(expectedShaderLogPath()).absolutePath()));
        writeFile(expectedShaderLogPath(), "an older run's log\n");

        ProbeWidget first;
        QSignalSpy cannotDraw(&first, &QtBlobmere::cannotDraw);
        showAndPaint(first);
        const QByteArray log = readAll(expectedShaderLogPath());
        QVERIFY2(log.contains("undeclaredColour"), log.constData());
        QVERIFY(!log.contains("older run"));

        // Black where the square would be drawn without a program, white.
        QTRY_COMPARE(cannotDraw.count(), 1);
        QVERIFY(!first.canDraw());
        const QImage frame = first.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(frame.pixel(frame.width() / 2, frame.height() / 2), qRgb(0, 0, 0));
        QCOMPARE(frame.pixel(0, 0), qRgb(0, 0, 0));

        // The failed widget goes on painting without writing again.
        QFile::remove(expectedShaderLogPath());
        const int seen = first.frames;
        QTRY_VERIFY(first.frames > seen + 3);
        QVERIFY(!QFile::exists(expectedShaderLogPath()));
        QCOMPARE(cannotDraw.count(), 1);

        // A second failing widget replaces the content instead of adding to it.
        writeFile(expectedShaderLogPath(), log + log);
        ProbeWidget second;
        showAndPaint(second);
        QCOMPARE(readAll(expectedShaderLogPath()), log);
    }

    void logIsWrittenAsUtf8Bytes_data()
    {
        QTest::addColumn<QString>("log");
        QTest::newRow("ASCII") << QStringLiteral("0:1(2): error: syntax error\n");
        QTest::newRow("accents") << QStringLiteral("Fehler: ung\u00fcltiger Bezeichner \u00ab\u00e9\u00bb\n");
        QTest::newRow("outside the BMP") << QStringLiteral("\u7740\u8272\u5668 \U0001F534 error");
        QTest::newRow("empty") << QString();
    }

    void logIsWrittenAsUtf8Bytes()
    {
        QFETCH(QString, log);
        QVERIFY(QDir().mkpath(QFileInfo(expectedShaderLogPath()).absolutePath()));
        writeFile(expectedShaderLogPath(), QByteArray(200, 'x'));
        writeShaderLog(expectedShaderLogPath(), log);
        const QByteArray bytes = readAll(expectedShaderLogPath());
        QCOMPARE(bytes, log.toUtf8());
        QCOMPARE(QString::fromUtf8(bytes), log);
    }

    // The user's data folder exists but cannot be written, so the log's own
    // folder cannot be made: the failed widget goes on painting, and nothing
    // appears in the data folder, nor in the program's, nor in the temporary
    // one.
    void unwritableFolderLeavesNoLogAndTheWidgetRuns()
    {
        if (!ReadOnlyFolder::possible())
            QSKIP("Folders cannot be made read-only here");
        QVERIFY(QResource::registerResource(brokenShaders()));
        const QDir folder(QFileInfo(QFileInfo(expectedShaderLogPath()).absolutePath()).absolutePath());
        QVERIFY(QDir().mkpath(folder.absolutePath()));
        const QDir programFolder(QCoreApplication::applicationDirPath());
        const QStringList programBefore = programFolder.entryList(QDir::AllEntries | QDir::Hidden);
        const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        const QStringList tempBefore = QDir::temp().entryList(QDir::Files | QDir::Hidden);
        {
            ReadOnlyFolder readOnly(folder.absolutePath());
            QVERIFY2(readOnly.holds(), "could not make the program's folder read-only");

            ProbeWidget widget;
            showAndPaint(widget);
            const int seen = widget.frames;
            QTRY_VERIFY(widget.frames > seen + 3);
            QVERIFY(widget.isVisible());
        }
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
        QCOMPARE(programFolder.entryList(QDir::AllEntries | QDir::Hidden), programBefore);
        for (const QString &name : QDir::temp().entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(tempBefore.contains(name) || !name.contains(QLatin1String("Blobmere")),
                     qPrintable(name));
    }

    // Every mode's one answer (scenechoice.h): the widget where the display
    // can draw, and the stand-in in its place once its own build fails,
    // which no earlier look could tell; from then on the run's answer is no,
    // and no widget is made. Last: the answer holds for the whole process.
    void aWidgetThatCannotDrawGivesWayToItsStandInOnce()
    {
        QVERIFY(QResource::registerResource(brokenShaders()));
        QVERIFY(sceneDrawable());
        int standIns = 0;
        ProbeWidget *made = nullptr;
        QtBlobmere *given = chooseScene(
            nullptr, [&made] { return made = new ProbeWidget; }, [&standIns] { ++standIns; });
        QScopedPointer<ProbeWidget> widget(made);
        QVERIFY(given && given == made);
        QCOMPARE(standIns, 0);
        showAndPaint(*widget);
        QTRY_COMPARE(standIns, 1);
        QVERIFY(!sceneDrawable());

        bool madeAgain = false;
        QVERIFY(!chooseScene(
            nullptr, [&madeAgain]() -> QtBlobmere * { madeAgain = true; return nullptr; },
            [&standIns] { ++standIns; }));
        QVERIFY(!madeAgain);
        QCOMPARE(standIns, 2);
        const int seen = widget->frames;
        QTRY_VERIFY(widget->frames > seen + 3);
        QCOMPARE(standIns, 2);
    }
};

QTEST_MAIN(TestShaderLog)
#include "tst_shaderlog.moc"
