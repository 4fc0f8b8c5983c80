#include "dialogs/qtabout.h"
#include "dialogs/qtsettings.h"
#include "dialogs/translations.h"
#include "render/scenechoice.h"
#include "render/qtblobmere.h"

#include "dialogprobe.h"

#include <QAccessible>
#include <QtTest>
#include <QtWidgets>

#include <algorithm>

namespace {

QString nameOf(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

// Every object in the accessibility tree below root that a screen reader
// can move focus to, with the name it reads for it.
void collectFocusable(QAccessibleInterface *root, QList<QAccessibleInterface *> *found)
{
    if (!root)
        return;
    if (root->state().focusable)
        found->append(root);
    for (int i = 0; i < root->childCount(); ++i)
        collectFocusable(root->child(i), found);
}

QString describe(QAccessibleInterface *accessible)
{
    QObject *object = accessible->object();
    return QStringLiteral("%1 (%2, role %3)")
        .arg(accessible->text(QAccessible::Name),
             object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"))
        .arg(int(accessible->role()));
}

// The widgets that Tab gives the focus to, in turn, starting from the one
// that has it, once round. A label's link takes a Tab of its own before
// the focus leaves the label (Tab first picks the link out within it), so
// a widget holding the focus through a Tab is counted once.
QList<QWidget *> tabCycle(QWidget *dialog, Qt::Key key = Qt::Key_Tab)
{
    QList<QWidget *> cycle;
    QWidget *start = QApplication::focusWidget();
    if (!start)
        return cycle;
    cycle.append(start);
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *now = QApplication::focusWidget();
        if (!now || !dialog->isAncestorOf(now) || (now == start && cycle.size() > 1))
            break;
        if (now != cycle.last())
            cycle.append(now);
    }
    return cycle;
}

// The cycle turned so that first comes first; empty when first is not in it.
QList<QWidget *> startingAt(const QList<QWidget *> &cycle, QWidget *first)
{
    const int at = int(cycle.indexOf(first));
    if (at < 0)
        return {};
    return cycle.mid(at) + cycle.mid(0, at);
}

// The dialog shown and given the keyboard, as a user opening it finds it.
bool showActive(QWidget *dialog)
{
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        QApplication::setActiveWindow(dialog);
    return QApplication::activeWindow() == dialog && QApplication::focusWidget() != nullptr;
}

// The buttons of the box in the order they are read: left to right, or
// right to left in a mirrored dialog.
QList<QWidget *> buttonsInReadingOrder(QDialogButtonBox *box)
{
    QList<QWidget *> buttons;
    for (QAbstractButton *button : box->buttons())
        buttons.append(button);
    const bool mirrored = box->layoutDirection() == Qt::RightToLeft;
    std::sort(buttons.begin(), buttons.end(), [mirrored](QWidget *a, QWidget *b) {
        return mirrored ? a->x() > b->x() : a->x() < b->x();
    });
    return buttons;
}

QLabel *linkLabel(QWidget *dialog, const QString &containing)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1String("<a ")) && label->text().contains(containing))
            return label;
    }
    return nullptr;
}

} // namespace

// The dialogs as a screen reader sees them, through Qt's accessibility
// interfaces: every control and link has a name, Tab reaches each of them
// in reading order, and the live preview says what it is, in the
// dialogs' language. With Qt 6 and Qt 5 on Linux and in the Windows build,
// whose screen readers read the same interfaces.
class TestDialogAccess : public QObject
{
    Q_OBJECT

private slots:
    void settings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("previewName");
        QTest::addColumn<QString>("aboutName");

        QTest::newRow("English") << QString() << QStringLiteral("Live preview") << QStringLiteral("About...");
        QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Live-Vorschau")
                                << QStringLiteral("Über...");
        QTest::newRow("Arabic, mirrored") << QStringLiteral("ar") << QStringLiteral("معاينة حية")
                                          << QStringLiteral("حول...");
        QTest::newRow("Japanese") << QStringLiteral("ja") << QStringLiteral("ライブプレビュー")
                                  << QStringLiteral("バージョン情報...");
    }

    void settings()
    {
        QFETCH(QString, language);
        QFETCH(QString, previewName);
        QFETCH(QString, aboutName);

        QScopedPointer<Translations> translations;
        if (!language.isEmpty()) {
            translations.reset(new Translations(QLocale(language)));
            QCOMPARE(translations->language(), language);
        }
        QtSettings settings(nullptr);
        QVERIFY(showActive(&settings));

        QList<QAccessibleInterface *> focusable;
        collectFocusable(QAccessible::queryAccessibleInterface(&settings), &focusable);
        QVERIFY(!focusable.isEmpty());
        for (QAccessibleInterface *accessible : focusable)
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(accessible)));

        QtBlobmere *preview = settings.findChild<QtBlobmere *>();
        if (preview) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(preview);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Animation);
            QCOMPARE(accessible->text(QAccessible::Name), previewName);
            const QString description = accessible->text(QAccessible::Description);
            QCOMPARE(description, QtSettings::tr("The screen saver's animated scene: soft spheres that drift and "
                                                 "melt into one another while the camera circles them."));
            if (!language.isEmpty())
                QVERIFY2(!description.contains(QLatin1String("spheres")), qPrintable(description));
            // A picture: Tab passes it by.
            QCOMPARE(preview->focusPolicy(), Qt::NoFocus);
        } else {
            // Without OpenGL a line stands in its place and reads as its text.
            QVERIFY(!sceneDrawable());
        }

        QLabel *tune = linkLabel(&settings, QStringLiteral("Recommended tune"));
        QVERIFY(tune);
        // As the dialog opens no link is picked out: Enter is OK's.
        QVERIFY(!tune->hasSelectedText());
        QCOMPARE(nameOf(tune), QStringLiteral("Recommended tune"));
        QCOMPARE(nameOf(aboutButtonOf(&settings)), aboutName);
        QVERIFY(!nameOf(okButtonOf(&settings)).isEmpty());

        // The link above the buttons, then the buttons as they are read; and
        // back again with Shift+Tab.
        const QList<QWidget *> expected = QList<QWidget *>{ tune } + buttonsInReadingOrder(buttonBoxOf(&settings));
        // One stop each, the link picked out as Tab comes to it (Enter
        // opens it), and no trap in the link for Shift+Tab.
        QCOMPARE(startingAt(tabCycle(&settings), tune), expected);
        QVERIFY(QApplication::focusWidget() == tune && tune->hasSelectedText());
        QList<QWidget *> backwards = startingAt(tabCycle(&settings, Qt::Key_Backtab), tune);
        std::reverse(backwards.begin() + 1, backwards.end());
        QCOMPARE(backwards, expected);
        QVERIFY(QApplication::focusWidget() == tune && tune->hasSelectedText());
    }

    void about_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QString();
        QTest::newRow("German") << QStringLiteral("de");
        QTest::newRow("Arabic, mirrored") << QStringLiteral("ar");
    }

    void about()
    {
        QFETCH(QString, language);
        QScopedPointer<Translations> translations;
        if (!language.isEmpty())
            translations.reset(new Translations(QLocale(language)));
        QtAbout about(nullptr);
        QVERIFY(showActive(&about));

        QList<QAccessibleInterface *> focusable;
        collectFocusable(QAccessible::queryAccessibleInterface(&about), &focusable);
        for (QAccessibleInterface *accessible : focusable)
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(accessible)));

        QLabel *publication = linkLabel(&about, QStringLiteral("Algebraic"));
        QLabel *shader = linkLabel(&about, QStringLiteral("metaballs"));
        QVERIFY(publication && shader);
        QCOMPARE(nameOf(publication), QStringLiteral("A Generalization of Algebraic Surface Drawing"));
        QCOMPARE(nameOf(shader), QStringLiteral("Based on metaballs shader"));
        QVERIFY(!nameOf(okButtonOf(&about)).isEmpty());

        const QList<QWidget *> expected = { publication, shader, okButtonOf(&about) };
        QCOMPARE(startingAt(tabCycle(&about), publication), expected);
        QList<QWidget *> backwards = startingAt(tabCycle(&about, Qt::Key_Backtab), publication);
        std::reverse(backwards.begin() + 1, backwards.end());
        QCOMPARE(backwards, expected);
    }
};

QTEST_MAIN(TestDialogAccess)
#include "tst_dialogaccess.moc"
