#include "dialogs/qtsettings.h"
#include "common/saverrun.h"

#include "swaysession.h"
#include "virtualpointer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <QtWidgets>

namespace {

// The area of the window with this title, in layout coordinates; empty when
// the compositor shows no such window.
QRect windowRect(const QJsonObject &node, const QString &title)
{
    if (node.value(QLatin1String("name")).toString() == title
        && node.contains(QLatin1String("window_rect"))) {
        const QJsonObject outer = node.value(QLatin1String("rect")).toObject();
        const QJsonObject inner = node.value(QLatin1String("window_rect")).toObject();
        return QRect(outer.value(QLatin1String("x")).toInt() + inner.value(QLatin1String("x")).toInt(),
                     outer.value(QLatin1String("y")).toInt() + inner.value(QLatin1String("y")).toInt(),
                     inner.value(QLatin1String("width")).toInt(),
                     inner.value(QLatin1String("height")).toInt());
    }
    for (const char *key : { "nodes", "floating_nodes" }) {
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray()) {
            const QRect found = windowRect(child.toObject(), title);
            if (!found.isEmpty())
                return found;
        }
    }
    return QRect();
}

// Where a button of the settings dialog is, from the dialog's bottom-right
// corner, where the buttons are anchored whatever the font makes their size.
QPoint fromBottomRight(const QString &buttonText)
{
    // Shown, on the test's own X server and off its screen, so that its
    // layout has placed the buttons.
    QtSettings settings(nullptr);
    settings.setAttribute(Qt::WA_DontShowOnScreen);
    settings.show();
    QPoint offset;
    for (const QPushButton *button : settings.findChildren<QPushButton *>()) {
        if (button->text().remove(QLatin1Char('&')) == buttonText) {
            offset = button->mapTo(&settings, button->rect().center())
                - QPoint(settings.width(), settings.height());
        }
    }
    qInfo("%s: %d,%d from the bottom-right corner of %dx%d", qPrintable(buttonText), offset.x(),
          offset.y(), settings.width(), settings.height());
    return offset;
}

} // namespace

// Configure mode on a Wayland compositor: the settings dialog with its live
// preview, the About dialog over it, and the end on OK or Escape.
class TestWaylandDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void escapeEndsIt();
    void aboutThenOk();

private:
    bool startSettings();
    QRect windowRect(const QString &title) const;
    bool press(const char *key) const;
    bool click(const QString &buttonText);

    QScopedPointer<SwaySession> session;
    QScopedPointer<VirtualPointer> pointer;
    QScopedPointer<SaverRun> saver;
};

void TestWaylandDialogs::initTestCase()
{
    session.reset(new SwaySession({ QSize(800, 600) }));
    QVERIFY2(session->error().isEmpty(), qPrintable(session->error()));
    pointer.reset(new VirtualPointer(*session));
    QVERIFY(pointer->isReady());
}

void TestWaylandDialogs::cleanupTestCase()
{
    saver.reset();
    pointer.reset();
    if (session)
        QVERIFY(session->stop());
}

QRect TestWaylandDialogs::windowRect(const QString &title) const
{
    return ::windowRect(QJsonDocument::fromJson(session->tree()).object(), title);
}

bool TestWaylandDialogs::press(const char *key) const
{
    return session->pressKey(QLatin1String(key));
}

bool TestWaylandDialogs::click(const QString &buttonText)
{
    const QRect dialog = windowRect(QStringLiteral("Settings"));
    const QPoint offset = fromBottomRight(buttonText);
    if (dialog.isEmpty() || offset.isNull())
        return false;
    const QPoint target = dialog.topLeft() + QPoint(dialog.width(), dialog.height()) + offset;
    qInfo("%s at %d,%d", qPrintable(buttonText), target.x(), target.y());
    return pointer->moveTo(target) && pointer->click();
}

// The dialog up, its live preview moving.
bool TestWaylandDialogs::startSettings()
{
    saver.reset(new SaverRun({ QStringLiteral("/c") }, QString(), session->saverEnvironment()));
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && saver->isRunning() && windowRect(QStringLiteral("Settings")).isEmpty())
        QTest::qWait(250);
    const QRect dialog = windowRect(QStringLiteral("Settings"));
    if (dialog.isEmpty())
        return false;
    qInfo("the settings dialog: %dx%d", dialog.width(), dialog.height());
    const QImage first = session->grab(dialog);
    while (!deadline.hasExpired() && session->grab(dialog) == first)
        QTest::qWait(250);
    return session->grab(dialog) != first;
}

void TestWaylandDialogs::escapeEndsIt()
{
    QVERIFY(startSettings());
    QVERIFY(press("Escape"));
    QVERIFY2(saver->waitForExit(15000), "Escape did not end it");
    QVERIFY2(endedWell(*saver), "the saver did not end with 0 (how it ended is above)");
}

void TestWaylandDialogs::aboutThenOk()
{
    QVERIFY(startSettings());
    QVERIFY(click(QStringLiteral("About...")));
    QTRY_VERIFY_WITH_TIMEOUT(!windowRect(QStringLiteral("About")).isEmpty(), 20000);

    // Escape closes the About dialog and leaves the settings.
    QVERIFY(press("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(windowRect(QStringLiteral("About")).isEmpty(), 20000);
    QVERIFY(!windowRect(QStringLiteral("Settings")).isEmpty());
    QVERIFY(saver->isRunning());

    QVERIFY(click(QStringLiteral("OK")));
    QVERIFY2(saver->waitForExit(15000), "OK did not end it");
    QVERIFY2(endedWell(*saver), "the saver did not end with 0 (how it ended is above)");
}

QTEST_MAIN(TestWaylandDialogs)
#include "tst_waylanddialogs.moc"
