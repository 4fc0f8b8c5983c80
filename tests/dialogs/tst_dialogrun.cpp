#include "dialogs/qtsettings.h"
#include "common/cputime.h"
#include "common/saverrun.h"
#include "common/scenepixels.h"
#include "common/xsession.h"
#include "dialogs/qtabout.h"
#include "dialogs/translations.h"
#include "platform/qtcompat.h"

#include "dialogprobe.h"
#include "xfocus.h"

#include <QtTest>
#include <QtWidgets>

#include <X11/Xlib.h>

#include <memory>

namespace {

const QString settingsTitle = QStringLiteral("Settings");
const QString aboutTitle = QStringLiteral("About");

QPoint centreOf(const QWidget *child, const QWidget *window)
{
    return child->mapTo(window, child->rect().center());
}

// Waits up to timeoutMs for the saver's top-level window with this title.
bool waitForWindow(XSession &x, const QString &title, XWindow *found, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const XWindow &window : x.topLevelWindows()) {
            if (window.title == title) {
                *found = window;
                return true;
            }
        }
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return false;
}

bool hasWindow(XSession &x, const QString &title)
{
    XWindow window;
    return waitForWindow(x, title, &window, 0);
}

// A run of the saver on an X server of its own, its settings dialog on the
// screen: where each test below starts.
struct SettingsRun
{
    VirtualDisplay server;
    std::unique_ptr<XSession> x;
    std::unique_ptr<SaverRun> saver;
    XWindow settings;
};

// Starts the saver with the arguments and waits for its settings dialog;
// null, with a warning that says what did not come up, should any of it not.
std::unique_ptr<SettingsRun> startSettings(const QStringList &arguments = {})
{
    std::unique_ptr<SettingsRun> run(new SettingsRun);
    if (!run->server.isRunning()) {
        qWarning("the X server did not start");
        return nullptr;
    }
    run->x.reset(new XSession(run->server.name()));
    if (!run->x->isOpen()) {
        qWarning("no connection to the X server");
        return nullptr;
    }
    run->saver.reset(new SaverRun(arguments, run->server.name()));
    if (!waitForWindow(*run->x, settingsTitle, &run->settings)) {
        qWarning("no settings dialog");
        return nullptr;
    }
    return run;
}

void clickAt(XSession &x, const XWindow &window, const QPoint &point)
{
    const QPoint onScreen = window.geometry.topLeft() + point;
    x.moveMouse(window.screen, onScreen.x(), onScreen.y());
    x.pressButton(1);
    x.releaseButton(1);
}

void pressEscapeIn(XSession &x, const XWindow &window)
{
    focusXWindow(x, window.id);
    x.tapKey("Escape");
}

// Shares of an area's pixels that are light (the dialog's and the buttons'
// faces) and dark (text, or a window that was not drawn at all).
struct Shades
{
    double light = 0;
    double dark = 0;
};

Shades shadesOf(const QImage &image, const QRect &area, const QRect &leaveOut = QRect())
{
    qint64 all = 0, light = 0, dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (leaveOut.contains(x, y) || !image.rect().contains(x, y))
                continue;
            const int gray = qGray(image.pixel(x, y));
            ++all;
            light += gray > 160;
            dark += gray < 96;
        }
    }
    return all ? Shades{ double(light) / all, double(dark) / all } : Shades();
}

// Drawn as a user can read it: dark text on a light face, mostly face.
bool readable(const Shades &shades)
{
    return shades.light > 0.5 && shades.dark > 0.002 && shades.dark < 0.4;
}

// The dialogs' sizes in pixels for the font and resolution this test runs
// with: Qt's default application font on X11, DejaVu Sans at 9 points (from
// fontconfig), at 96 dpi (QT_FONT_DPI). The settings dialog holds the live
// preview at its size hint, three inches by two (288x192), under the two text
// lines in its group box, with the link and the buttons below; without OpenGL
// a line of text takes the preview's place. Qt 5's text lines come out a
// pixel taller than Qt 6's. Written down, not asked of the dialogs, so that a
// layout gone wrong shows.
struct DialogSizes
{
    QSize settings;
    QSize settingsNoOpenGL;
    QSize about;
};

// The settings dialog is as wide as its system line, "Running on <system>
// using <count> threads.", whose count is the machine's processors: the
// widths below are written down for two, and a count of more digits widens
// the dialog by as much as it widens that line.
int systemLineWidening()
{
    const auto lineWidth = [](int threads) {
        const QLabel line(QtSettings::tr("Running on ") + QSysInfo::prettyProductName()
                          + QtSettings::tr(" using %1 threads.", nullptr, threads).arg(countText(threads)));
        return line.sizeHint().width();
    };
    return lineWidth(QThread::idealThreadCount()) - lineWidth(2);
}

DialogSizes expectedSizes()
{
    const int widening = systemLineWidening();
    if (QT_VERSION_MAJOR == 5)
        return { QSize(424 + widening, 349), QSize(424 + widening, 349), QSize(395, 202) };
    return { QSize(424 + widening, 345), QSize(424 + widening, 345), QSize(395, 196) };
}

} // namespace

// The built executable, started without arguments or in configure mode, runs
// its settings dialog until the user closes it; the About dialog comes and goes in between.
// Input arrives as real X events on a private server, without a window
// manager. Where the buttons are is learnt from dialogs laid out here, on an
// X server of the same kind.
class TestDialogRun : public QObject
{
    Q_OBJECT

public:
    // The device pixel ratios the saver itself works with.
    static void initMain() { qtcompat::useWholeScreenScaleFactors(); }

private slots:
    void initTestCase()
    {
        const QFontInfo font(QApplication::font());
        const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        QVERIFY2(font.family() == QLatin1String("DejaVu Sans") && font.pointSize() == 9 && dpi == 96,
                 qPrintable(QStringLiteral("the sizes are written down for DejaVu Sans 9 pt at 96 dpi, "
                                           "not %1 %2 pt at %3 dpi")
                                .arg(font.family()).arg(font.pointSize()).arg(dpi)));
        const bool openGL = !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        settingsSize = openGL ? expectedSizes().settings : expectedSizes().settingsNoOpenGL;
        aboutSize = expectedSizes().about;

        // Where to click is learnt from the same dialogs laid out here.
        QCoreApplication::setApplicationName(QStringLiteral("Blobmere"));
        QtSettings settings(nullptr);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QCOMPARE(settings.size(), settingsSize);
        settingsOk = centreOf(okButtonOf(&settings), &settings);
        settingsAbout = centreOf(aboutButtonOf(&settings), &settings);
        const auto placeOf = [&settings](const QWidget *widget) {
            return QRect(widget->mapTo(&settings, QPoint(0, 0)), widget->size());
        };
        okPlace = placeOf(okButtonOf(&settings));
        aboutPlace = placeOf(aboutButtonOf(&settings));
        QGridLayout *inner = qobject_cast<QGridLayout *>(settings.findChild<QGroupBox *>()->layout());
        previewPlace = placeOf(inner->itemAtPosition(2, 0)->widget());

        QtAbout about(&settings);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.size(), aboutSize);
        aboutOk = centreOf(okButtonOf(&about), &about);
    }

    // Every command line of configure mode opens the settings dialog, and
    // its OK button or Escape ends the run.
    void closingTheSettingsEndsTheRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withOk");
        QTest::newRow("no argument, OK button") << QStringList() << true;
        QTest::newRow("no argument, Escape key") << QStringList() << false;
        QTest::newRow("/c, OK button") << QStringList{ QStringLiteral("/c") } << true;
        QTest::newRow("/c:1234, Escape key") << QStringList{ QStringLiteral("/c:1234") } << false;
    }

    void closingTheSettingsEndsTheRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withOk);
        const std::unique_ptr<SettingsRun> run = startSettings(arguments);
        QVERIFY(run);
        XSession &x = *run->x;
        SaverRun &saver = *run->saver;
        const XWindow &settings = run->settings;
        QCOMPARE(settings.geometry.size(), settingsSize);
        QCOMPARE(x.topLevelWindows().size(), 1);

        if (withOk)
            clickAt(x, settings, settingsOk);
        else
            pressEscapeIn(x, settings);
        QVERIFY2(saver.waitForExit(10000), "the saver is still running");
        QVERIFY(!saver.crashed());
        QCOMPARE(saver.exitCode(), 0);
    }

    // The settings dialog as the user sees it: its texts and buttons drawn,
    // with or without OpenGL; without it, the line in the live preview's
    // place as well. The picture is kept next to the test program.
    void settingsAreReadable()
    {
        const std::unique_ptr<SettingsRun> run = startSettings();
        QVERIFY(run);
        XSession &x = *run->x;
        SaverRun &saver = *run->saver;
        const XWindow &settings = run->settings;
        const bool openGL = !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        const QRect whole(QPoint(0, 0), settingsSize);
        QImage shot;
        QDeadlineTimer deadline(10000);
        do {
            shot = x.windowImage(settings.id);
            if (readable(shadesOf(shot, whole, previewPlace)))
                break;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        const QString path = QCoreApplication::applicationDirPath()
            + (openGL ? QStringLiteral("/settings.png") : QStringLiteral("/settings-no-opengl.png"));
        QVERIFY(shot.save(path));
        qInfo("The settings dialog as shown: %s", qPrintable(path));

        QCOMPARE(shot.size(), settingsSize);
        QVERIFY2(readable(shadesOf(shot, whole, previewPlace)), "the dialog is not drawn");
        QVERIFY2(readable(shadesOf(shot, okPlace)), "the OK button is not drawn");
        QVERIFY2(readable(shadesOf(shot, aboutPlace)), "the About button is not drawn");
        if (!openGL)
            QVERIFY2(readable(shadesOf(shot, previewPlace)), "the live preview's place is not drawn");
        clickAt(x, settings, settingsOk);
        QVERIFY2(saver.waitForExit(10000), "the saver is still running");
        QCOMPARE(saver.exitCode(), 0);
    }

    void aboutReturnsToTheSettings()
    {
        const std::unique_ptr<SettingsRun> run = startSettings();
        QVERIFY(run);
        XSession &x = *run->x;
        SaverRun &saver = *run->saver;
        const XWindow &settings = run->settings;
        QCOMPARE(settings.geometry.size(), settingsSize);

        unsigned long previous = 0;
        XWindow about;
        const auto openAbout = [&] {
            clickAt(x, settings, settingsAbout);
            QVERIFY(waitForWindow(x, aboutTitle, &about, 10000));
            QCOMPARE(about.geometry.size(), aboutSize);
            QVERIFY2(about.id != previous, "the About dialog was not made anew");
            previous = about.id;
        };
        for (bool closeWithOk : { false, true }) {
            openAbout();
            if (QTest::currentTestFailed())
                return;

            // Modal: the settings dialog ignores Escape while About is open,
            // and the run goes on. The first answer follows the key; the
            // second comes from a later turn of the event loop, after the key
            // was delivered. Given the focus, the blocked settings dialog has
            // Qt hand it straight back to About, and a key that comes after
            // that is About's: About may then have taken it and closed, and
            // is opened again for the close below.
            pressEscapeIn(x, settings);
            QVERIFY(x.ping(settings.id));
            QVERIFY(x.ping(settings.id));
            QVERIFY(hasWindow(x, settingsTitle));
            QVERIFY(saver.isRunning());
            if (!hasWindow(x, aboutTitle)) {
                qInfo("About took the Escape pressed in the blocked settings dialog");
                openAbout();
                if (QTest::currentTestFailed())
                    return;
            }

            if (closeWithOk)
                clickAt(x, about, aboutOk);
            else
                pressEscapeIn(x, about);
            QTRY_VERIFY_WITH_TIMEOUT(!hasWindow(x, aboutTitle), 10000);
            QVERIFY2(x.ping(settings.id), "the settings dialog no longer answers");
            QVERIFY(x.ping(settings.id));
            QVERIFY(saver.isRunning());
            QVERIFY(hasWindow(x, settingsTitle));
        }

        pressEscapeIn(x, settings);
        QVERIFY2(saver.waitForExit(10000), "the saver is still running");
        QCOMPARE(saver.exitCode(), 0);
    }

    // The settings dialog out of sight (unmapped, as a window manager does
    // to a minimised window): its live preview draws nothing, next to no CPU
    // time, and moves again once the dialog is back.
    void livePreviewRestsWhileMinimised()
    {
        if (qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            QSKIP("no live preview without OpenGL");
        const std::unique_ptr<SettingsRun> run = startSettings();
        QVERIFY(run);
        XSession &x = *run->x;
        SaverRun &saver = *run->saver;
        const XWindow &settings = run->settings;
        const auto preview = [&] { return x.windowImage(settings.id).copy(previewPlace); };
        QTRY_VERIFY_WITH_TIMEOUT(scenepixels::looksLikeScene(preview()), 10000);
        const qint64 pid = saver.process().processId();
        const qint64 ticksSeen = cputime::ticksOver(pid, 4000);

        XUnmapWindow(x.handle(), settings.id);
        x.sync();
        // A frame already under way may still finish.
        cputime::waitForRest(pid, 1000);
        const qint64 ticksHidden = cputime::ticksOver(pid, 4000);
        qInfo("CPU ticks in 4 s: %lld with the dialog shown, %lld minimised", ticksSeen, ticksHidden);
        QVERIFY2(ticksHidden * 50 < ticksSeen, "the live preview draws while no one can see it");

        XMapWindow(x.handle(), settings.id);
        x.sync();
        QTRY_VERIFY_WITH_TIMEOUT(scenepixels::looksLikeScene(preview()), 10000);
        const QImage first = preview();
        QTRY_VERIFY_WITH_TIMEOUT(preview() != first, 5000);
        pressEscapeIn(x, settings);
        QVERIFY2(saver.waitForExit(10000), "the saver is still running");
        QCOMPARE(saver.exitCode(), 0);
    }

private:
    QSize settingsSize;
    QPoint settingsOk;
    QPoint settingsAbout;
    QRect okPlace;
    QRect aboutPlace;
    QRect previewPlace;
    QSize aboutSize;
    QPoint aboutOk;
};

QTEST_MAIN(TestDialogRun)
#include "tst_dialogrun.moc"
