#include "common/shaderlogpath.h"
#include "render/shaderlog.h"
#include "probewidget.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QResource>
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

} // namespace

// A shader program that cannot be built leaves its log next to the program
// and nothing else: the saver keeps running and reports nothing.
class TestShaderLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(shaderLogPath());
    }

    void cleanup()
    {
        QResource::unregisterResource(QStringLiteral(BROKEN_SHADERS));
    }

    // With no shader sources at all there is no compiler log: the file is
    // still created, or emptied when an older one is there.
    void missingSourcesEmptyTheLog()
    {
        writeFile(shaderLogPath(), "an older run's log\n");
        ProbeWidget widget;
        showAndPaint(widget);
        QCOMPARE(readAll(shaderLogPath()), QByteArray());
        QVERIFY(QFile::exists(shaderLogPath()));
    }

    void compileErrorIsLoggedOnceAndReplacesTheOldLog()
    {
        QVERIFY(QResource::registerResource(QStringLiteral(BROKEN_SHADERS)));
        writeFile(shaderLogPath(), "an older run's log\n");

        ProbeWidget first;
        showAndPaint(first);
        const QByteArray log = readAll(shaderLogPath());
        QVERIFY2(log.contains("undeclaredColour"), log.constData());
        QVERIFY(!log.contains("older run"));

        // The failed widget goes on painting without writing again.
        QFile::remove(shaderLogPath());
        const int seen = first.frames;
        QTRY_VERIFY(first.frames > seen + 3);
        QVERIFY(!QFile::exists(shaderLogPath()));

        // A second failing widget replaces the content instead of adding to it.
        writeFile(shaderLogPath(), log + log);
        ProbeWidget second;
        showAndPaint(second);
        QCOMPARE(readAll(shaderLogPath()), log);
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
        writeFile(shaderLogPath(), QByteArray(200, 'x'));
        writeShaderLog(shaderLogPath(), log);
        const QByteArray bytes = readAll(shaderLogPath());
        QCOMPARE(bytes, log.toUtf8());
        QCOMPARE(QString::fromUtf8(bytes), log);
    }

    // The program's folder exists but cannot be written: the failed widget
    // goes on painting, and nothing appears in the folder, nor anywhere else
    // the widget might write instead.
    void unwritableFolderLeavesNoLogAndTheWidgetRuns()
    {
        if (!ReadOnlyFolder::possible())
            QSKIP("Folders cannot be made read-only here");
        QVERIFY(QResource::registerResource(QStringLiteral(BROKEN_SHADERS)));
        const QDir folder(QFileInfo(shaderLogPath()).absolutePath());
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
        for (const QString &name : QDir::temp().entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(tempBefore.contains(name) || !name.contains(QLatin1String("Blobmere")),
                     qPrintable(name));
    }
};

QTEST_MAIN(TestShaderLog)
#include "tst_shaderlog.moc"
