#include "app/xscreensaver.h"

#include <QStringList>
#include <QtTest>

// XScreenSaver's way of naming the window a hack draws in: --root with
// XSCREENSAVER_WINDOW, or --window-id, in hexadecimal or decimal.
class TestXScreenSaver : public QObject
{
    Q_OBJECT

private slots:
    void recognisesTheCommandLine_data();
    void recognisesTheCommandLine();
    void parseWindowId_data();
    void parseWindowId();
    void findsTheWindow_data();
    void findsTheWindow();
};

void TestXScreenSaver::recognisesTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("recognised");

    QTest::newRow("--root") << QStringList{ "--root" } << true;
    QTest::newRow("-root") << QStringList{ "-root" } << true;
    QTest::newRow("--window-id ID") << QStringList{ "--window-id", "0x20" } << true;
    QTest::newRow("-window-id ID") << QStringList{ "-window-id", "32" } << true;
    QTest::newRow("-window-id alone") << QStringList{ "-window-id" } << true;
    QTest::newRow("settings preview") << QStringList{ "--root", "--window-id", "0x20" } << true;
    QTest::newRow("no argument") << QStringList{} << false;
    QTest::newRow("--root=1") << QStringList{ "--root=1" } << false;
    QTest::newRow("---root") << QStringList{ "---root" } << false;
    QTest::newRow("--window-id=5") << QStringList{ "--window-id=5" } << false;
}

// Only the four spellings XScreenSaver uses, in first place. That the mode
// letters' command lines are never taken for these is in tst_mode's table.
void TestXScreenSaver::recognisesTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, recognised);
    arguments.prepend(QStringLiteral("blobmere"));
    QCOMPARE(isXScreenSaverCommandLine(arguments), recognised);
}

void TestXScreenSaver::parseWindowId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("window");

    QTest::newRow("hexadecimal") << "0x3c00007" << true << quint32(0x3c00007);
    QTest::newRow("upper-case hexadecimal") << "0X3C0000A" << true << quint32(0x3c0000a);
    QTest::newRow("decimal") << "62914567" << true << quint32(62914567);
    QTest::newRow("leading zeros") << "000062914567" << true << quint32(62914567);
    QTest::newRow("spaces around") << " 0x1f \t" << true << quint32(0x1f);
    QTest::newRow("newline after decimal") << "4242\n" << true << quint32(4242);
    QTest::newRow("largest hexadecimal") << "0xffffffff" << true << quint32(0xffffffff);
    QTest::newRow("largest decimal") << "4294967295" << true << quint32(0xffffffff);

    QTest::newRow("empty") << "" << false << quint32(0);
    QTest::newRow("spaces only") << "   " << false << quint32(0);
    QTest::newRow("zero") << "0" << false << quint32(0);
    QTest::newRow("hexadecimal zero") << "0x0" << false << quint32(0);
    QTest::newRow("0x alone") << "0x" << false << quint32(0);
    QTest::newRow("past 32 bits, hexadecimal") << "0x100000000" << false << quint32(0);
    QTest::newRow("past 32 bits, decimal") << "4294967296" << false << quint32(0);
    QTest::newRow("far past 64 bits") << "99999999999999999999999" << false << quint32(0);
    QTest::newRow("negative") << "-1" << false << quint32(0);
    QTest::newRow("plus sign") << "+5" << false << quint32(0);
    QTest::newRow("hexadecimal without 0x") << "3c00007" << false << quint32(0);
    QTest::newRow("x without 0") << "x12" << false << quint32(0);
    QTest::newRow("bad hexadecimal digit") << "0x12g" << false << quint32(0);
    QTest::newRow("negative hexadecimal") << "0x-1" << false << quint32(0);
    QTest::newRow("two numbers") << "1 2" << false << quint32(0);
    QTest::newRow("trailing letters") << "12abc" << false << quint32(0);
    QTest::newRow("exponent") << "1e3" << false << quint32(0);
    QTest::newRow("octal-looking is decimal") << "010" << true << quint32(10);
    QTest::newRow("full-width digits") << QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92") << false
                                       << quint32(0);
}

void TestXScreenSaver::parseWindowId()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, window);

    quint32 parsed = 77;
    QCOMPARE(::parseWindowId(text, &parsed), valid);
    QCOMPARE(parsed, valid ? window : quint32(77));
}

void TestXScreenSaver::findsTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");   // XSCREENSAVER_WINDOW
    QTest::addColumn<quint32>("root");
    QTest::addColumn<quint32>("window");
    QTest::addColumn<QString>("error");          // part of the message; empty: none

    const quint32 root = 0x2a5;
    QTest::newRow("--root, no variable: the root")
        << QStringList{ "--root" } << QString() << root << root << QString();
    QTest::newRow("--root, hexadecimal variable")
        << QStringList{ "--root" } << "0x3c00007" << root << quint32(0x3c00007) << QString();
    QTest::newRow("-root, decimal variable")
        << QStringList{ "-root" } << "62914567" << root << quint32(62914567) << QString();
    QTest::newRow("--root, variable with spaces")
        << QStringList{ "--root" } << " 0x10 " << root << quint32(0x10) << QString();
    QTest::newRow("--root, bad variable")
        << QStringList{ "--root" } << "window" << root << quint32(0)
        << "bad XSCREENSAVER_WINDOW \"window\"";
    QTest::newRow("--root, zero variable")
        << QStringList{ "--root" } << "0" << root << quint32(0) << "XSCREENSAVER_WINDOW";
    QTest::newRow("--root without a root window")
        << QStringList{ "--root" } << QString() << quint32(0) << quint32(0) << "root window";
    QTest::newRow("--window-id hexadecimal")
        << QStringList{ "--window-id", "0x20" } << "0x99" << root << quint32(0x20) << QString();
    QTest::newRow("-window-id decimal")
        << QStringList{ "-window-id", "300" } << QString() << root << quint32(300) << QString();
    QTest::newRow("settings preview: --window-id wins")
        << QStringList{ "--root", "--window-id", "0x20" } << "0x99" << root << quint32(0x20)
        << QString();
    QTest::newRow("--window-id before --root")
        << QStringList{ "--window-id", "0x20", "--root" } << QString() << root << quint32(0x20)
        << QString();
    QTest::newRow("the last --window-id counts")
        << QStringList{ "--window-id", "0x20", "-window-id", "0x30" } << QString() << root
        << quint32(0x30) << QString();
    QTest::newRow("other options are left alone")
        << QStringList{ "--root", "--fps", "-delay", "20" } << "0x40" << root << quint32(0x40)
        << QString();
    QTest::newRow("--window-id without a value")
        << QStringList{ "--window-id" } << "0x99" << root << quint32(0) << "--window-id needs a window id";
    QTest::newRow("--root then -window-id without a value")
        << QStringList{ "--root", "-window-id" } << "0x99" << root << quint32(0)
        << "-window-id needs a window id";
    QTest::newRow("--window-id with a bad value")
        << QStringList{ "--window-id", "bogus" } << QString() << root << quint32(0)
        << "bad window id \"bogus\"";
    QTest::newRow("--window-id zero")
        << QStringList{ "--window-id", "0" } << QString() << root << quint32(0) << "bad window id";
    QTest::newRow("--window-id eaten by the next option")
        << QStringList{ "--window-id", "--root" } << "0x99" << root << quint32(0)
        << "bad window id \"--root\"";
}

void TestXScreenSaver::findsTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(quint32, root);
    QFETCH(quint32, window);
    QFETCH(QString, error);
    arguments.prepend(QStringLiteral("blobmere"));

    const XScreenSaverWindow found = findXScreenSaverWindow(arguments, environment, root);
    QCOMPARE(found.window, window);
    if (error.isEmpty()) {
        QVERIFY2(found.error.isEmpty(), qPrintable(found.error));
    } else {
        QVERIFY2(found.error.contains(error), qPrintable(found.error));
        QVERIFY(!found.error.contains(QLatin1Char('\n')));
    }
}

QTEST_GUILESS_MAIN(TestXScreenSaver)
#include "tst_xscreensaver.moc"
