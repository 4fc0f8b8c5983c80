#include "app/mode.h"
#include "saver/qtpreview.h"
#include "common/xerrors.h"
#include "common/xsession.h"
#include "platform/qtcompat.h"

#include <QtTest>

#include <algorithm>

namespace {

// Runs the application's event loop as main does, ended by force after
// timeoutMs with -1 should nothing end it before.
int runEventLoop(int timeoutMs)
{
    QTimer::singleShot(timeoutMs, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

// A host takes the preview's native window with it when it goes, and Qt,
// hiding or dropping the window it still holds, may then ask the server to
// unmap one that is gone. Destroys preview, waits for whatever the server
// answers Qt, and forgets that one error, on the preview's own window; any
// other error is left for the test's check.
// firstWindow: the preview's native window as it was made, in the host.
void dropPreviewOfGoneHost(QScopedPointer<QtPreview> &preview, WId firstWindow)
{
    const QStringList own = { QStringLiteral("resource id: %1,").arg(firstWindow),
                              QStringLiteral("resource id: %1,").arg(preview->winId()) };
    preview.reset();
    // It comes back within a round trip; the limit only bounds a stuck server.
    QVERIFY2(xerrors::waitForQt(5000), "Qt never handled what its X connection brought in");
    xerrors::seen().erase(std::remove_if(xerrors::seen().begin(), xerrors::seen().end(),
                                         [&own](const QString &error) {
                                             return error.contains(QLatin1String("BadWindow"))
                                                 && (error.contains(own.first()) || error.contains(own.last()));
                                         }),
                          xerrors::seen().end());
}

} // namespace

// QtPreview inside this test, on the display the test runs on: the host
// windows come and go exactly when the test says.
class TestPreviewHost : public QObject
{
    Q_OBJECT

public:
    // The device pixel ratios the saver itself works with.
    static void initMain() { qtcompat::useWholeScreenScaleFactors(); }

private slots:
    void initTestCase();
    void cleanup();
    void endsWithCodeZeroWhenTheHostGoes();
    void showGivesUpOnAHostGoneBeforeShow();

private:
    QScopedPointer<XSession> x;
};

void TestPreviewHost::initTestCase()
{
    x.reset(new XSession());
    QVERIFY(x->isOpen());
    xerrors::watch();
}

void TestPreviewHost::cleanup()
{
    QVERIFY2(xerrors::seen().isEmpty(), qPrintable(xerrors::seen().join(QLatin1Char('\n'))));
    xerrors::seen().clear();
}

void TestPreviewHost::endsWithCodeZeroWhenTheHostGoes()
{
    const unsigned long host = x->createWindow(QRect(20, 20, 160, 100));
    QScopedPointer<QtPreview> preview(new QtPreview(QString::number(host), nullptr));
    const WId firstWindow = preview->winId();
    QVERIFY(preview->hasHostWindow());
    QCOMPARE(preview->size(), QSize(160, 100));
    preview->show();
    QVERIFY(!preview->gaveUpOnHost());
    QTimer::singleShot(500, [&] { x->destroyWindow(host); });
    QCOMPARE(runEventLoop(10000), 0);
    dropPreviewOfGoneHost(preview, firstWindow);
}

// The host is there when the preview is made and gone when it is shown: the
// show handler gives up within a few seconds (main then ends the run with
// code 2), and the window, destroyed with its host, is left alone.
void TestPreviewHost::showGivesUpOnAHostGoneBeforeShow()
{
    const unsigned long host = x->createWindow(QRect(20, 20, 160, 100));
    QScopedPointer<QtPreview> preview(new QtPreview(QString::number(host), nullptr));
    const WId firstWindow = preview->winId();
    QVERIFY(preview->hasHostWindow());
    x->destroyWindow(host);
    QVERIFY(!preview->hasHostWindow());

    QElapsedTimer clock;
    clock.start();
    preview->show();
    qInfo("The show handler gave up after %lld ms", clock.elapsed());
    // What main asks to end the run with code 2 instead of entering a loop
    // that nothing would end; the window stays off the screen.
    QVERIFY(preview->gaveUpOnHost());
    QVERIFY(preview->testAttribute(Qt::WA_DontShowOnScreen));
    dropPreviewOfGoneHost(preview, firstWindow);
}

QTEST_MAIN(TestPreviewHost)
#include "tst_previewhost.moc"
