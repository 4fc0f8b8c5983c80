#include "dialogs/qtsettings.h"
#include "dialogs/builddate.h"
#include "dialogs/qtabout.h"
#include "platform/qtcompat.h"
#include "render/openglcheck.h"
#include "render/qtblobmere.h"
#include "render/scenesize.h"

#include "dialogprobe.h"
#include "markingtranslator.h"

#include <QtTest>
#include <QtWidgets>

namespace {

const Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
const QString noOpenGLLine = QStringLiteral("OpenGL is not available.");

// The test runs once with OpenGL and once without (QT_XCB_GL_INTEGRATION=none).
bool expectOpenGL()
{
    return !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
}

QWidget *widgetAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid ? grid->itemAtPosition(row, column) : nullptr;
    return item ? item->widget() : nullptr;
}

// Where a widget sits in a grid, readable in a failure message.
QString cellOf(QGridLayout *grid, QWidget *widget)
{
    const int index = grid->indexOf(widget);
    if (index < 0)
        return QStringLiteral("not in the grid");
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return QStringLiteral("row %1, column %2, %3 x %4, alignment 0x%5")
        .arg(row).arg(column).arg(rowSpan).arg(columnSpan)
        .arg(int(grid->itemAt(index)->alignment()), 0, 16);
}

QString cell(int row, int column, int rowSpan = 1, int columnSpan = 1, Qt::Alignment alignment = {})
{
    return QStringLiteral("row %1, column %2, %3 x %4, alignment 0x%5")
        .arg(row).arg(column).arg(rowSpan).arg(columnSpan).arg(int(alignment), 0, 16);
}

bool hasStandardIcon(const QAbstractButton *button, QStyle::StandardPixmap which)
{
    const QImage expected = QApplication::style()->standardIcon(which).pixmap(32).toImage();
    return !button->icon().isNull() && button->icon().pixmap(32).toImage() == expected;
}

// The label is one link: an anchor and nothing else. Returns href and content.
QPair<QUrl, QString> linkOf(const QLabel *label)
{
    static const QRegularExpression anchor(QStringLiteral("^<a href=\"([^\"]+)\">([^<]+)</a>$"));
    const QRegularExpressionMatch match = anchor.match(label->text());
    if (!match.hasMatch())
        return {};
    return { QUrl(match.captured(1), QUrl::StrictMode), match.captured(2) };
}

void verifyOpensInBrowser(const QLabel *label)
{
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->textInteractionFlags(), Qt::TextInteractionFlags(Qt::TextBrowserInteraction));
    QVERIFY(label->openExternalLinks());
    const QUrl url = linkOf(label).first;
    QVERIFY2(url.isValid() && url.scheme() == QLatin1String("https"), qPrintable(label->text()));
    QVERIFY2(!url.host().contains(QLatin1String("example")), qPrintable(url.host()));
}

void verifyFixedSize(QDialog &dialog)
{
    const QSize size = dialog.size();
    QCOMPARE(size, dialog.sizeHint());   // what the layout asks for
    QCOMPARE(dialog.minimumSize(), size);
    QCOMPARE(dialog.maximumSize(), size);
    dialog.resize(size + QSize(40, 30));
    QCOMPARE(dialog.size(), size);
    dialog.resize(size / 2);
    QCOMPARE(dialog.size(), size);
}

// Every text a dialog shows, in a fixed order.
QStringList shownTexts(const QWidget *dialog)
{
    QStringList texts{ QStringLiteral("title: ") + dialog->windowTitle() };
    for (const QGroupBox *box : dialog->findChildren<QGroupBox *>())
        texts << QStringLiteral("group: ") + box->title();
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << QStringLiteral("label: ") + label->text();
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        texts << QStringLiteral("button: ") + button->text();
    return texts;
}

// The texts that differ when the dialog is built under the marking translator.
template<typename Dialog>
QStringList textsChangedByTranslation(MarkingTranslator &translator)
{
    const QStringList plain = shownTexts(QScopedPointer<Dialog>(new Dialog(nullptr)).data());
    QCoreApplication::installTranslator(&translator);
    const QStringList marked = shownTexts(QScopedPointer<Dialog>(new Dialog(nullptr)).data());
    QCoreApplication::removeTranslator(&translator);

    QStringList changed;
    if (plain.size() != marked.size())
        return { QStringLiteral("the translated dialog has other widgets") };
    for (int i = 0; i < plain.size(); ++i) {
        if (plain.at(i) != marked.at(i))
            changed << marked.at(i);
    }
    return changed;
}

} // namespace

// The settings and About dialogs are built as the user sees them: each widget
// in its cell, the links opening in a browser, the size fixed, only the
// intended texts translatable, and About opened afresh on each click.
class TestDialogs : public QObject
{
    Q_OBJECT

public:
    // The device pixel ratios the saver itself works with.
    static void initMain() { qtcompat::useWholeScreenScaleFactors(); }

private slots:
    void settingsWidgetTree()
    {
        QtSettings dialog(nullptr);
        QCOMPARE(dialog.windowFlags(), dialogFlags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));

        QGridLayout *outer = qobject_cast<QGridLayout *>(dialog.layout());
        QVERIFY(outer);
        QCOMPARE(outer->count(), 3);
        QGroupBox *groupBox = qobject_cast<QGroupBox *>(widgetAt(outer, 0, 0));
        QLabel *linkLabel = qobject_cast<QLabel *>(widgetAt(outer, 2, 0));
        QDialogButtonBox *buttonBox = qobject_cast<QDialogButtonBox *>(widgetAt(outer, 3, 0));
        QVERIFY(groupBox && linkLabel && buttonBox);
        QVERIFY(!outer->itemAtPosition(1, 0));
        QCOMPARE(cellOf(outer, groupBox), cell(0, 0));
        QCOMPARE(cellOf(outer, linkLabel), cell(2, 0, 1, 1, Qt::AlignCenter));
        QCOMPARE(cellOf(outer, buttonBox), cell(3, 0));
        QCOMPARE(groupBox->parentWidget(), &dialog);
        QCOMPARE(linkLabel->parentWidget(), &dialog);
        QCOMPARE(buttonBox->parentWidget(), &dialog);

        QCOMPARE(groupBox->title(), QStringLiteral(" %1 ").arg(QCoreApplication::applicationName()));
        QGridLayout *inner = qobject_cast<QGridLayout *>(groupBox->layout());
        QVERIFY(inner);
        QCOMPARE(inner->count(), 3);
        QLabel *dateLabel = qobject_cast<QLabel *>(widgetAt(inner, 0, 0));
        QLabel *systemLabel = qobject_cast<QLabel *>(widgetAt(inner, 1, 0));
        QWidget *preview = widgetAt(inner, 2, 0);
        QVERIFY(dateLabel && systemLabel && preview);
        for (int row = 0; row < 3; ++row) {
            QWidget *widget = widgetAt(inner, row, 0);
            QCOMPARE(cellOf(inner, widget), cell(row, 0, 1, 2));
            QCOMPARE(widget->parentWidget(), groupBox);
        }

        QCOMPARE(dateLabel->text(), buildDateLine(buildDate(), QDate::currentDate()));
        QCOMPARE(systemLabel->text(), QStringLiteral("Running on %1 using %2 threads.")
                                          .arg(QSysInfo::prettyProductName())
                                          .arg(QThread::idealThreadCount()));
        QCOMPARE(openGLAvailable(), expectOpenGL());
        if (expectOpenGL()) {
            // A plain render widget, the only one in the dialog.
            QCOMPARE(preview->metaObject()->className(), "QtBlobmere");
            QCOMPARE(dialog.findChildren<QtBlobmere *>().size(), 1);
        } else {
            // No render widget at all, which would turn the dialog black:
            // a line saying why in its place.
            QVERIFY(dialog.findChildren<QtBlobmere *>().isEmpty());
            QLabel *line = qobject_cast<QLabel *>(preview);
            QVERIFY(line);
            QCOMPARE(line->text(), noOpenGLLine);
            QCOMPARE(line->alignment(), Qt::Alignment(Qt::AlignCenter));
        }

        verifyOpensInBrowser(linkLabel);
        QCOMPARE(linkOf(linkLabel).second, QStringLiteral("\u2669 \u266a Recommended tune \u266b \u266c"));
        // The recording README credits, under a licence that lets anyone share it.
        QCOMPARE(linkOf(linkLabel).first, QUrl(QStringLiteral("https://www.youtube.com/watch?v=tM5d0G0vue0")));

        QCOMPARE(buttonBox->orientation(), Qt::Horizontal);
        QCOMPARE(buttonBox->buttons().size(), 2);
        QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok);
        QVERIFY(ok);
        QCOMPARE(buttonBox->buttonRole(ok), QDialogButtonBox::AcceptRole);
        QVERIFY(hasStandardIcon(ok, QStyle::SP_DialogOkButton));
        QPushButton *about = aboutButtonOf(&dialog);
        QVERIFY(about);
        QCOMPARE(about->parentWidget(), buttonBox);
        QCOMPARE(about->text(), QStringLiteral("About..."));
        QCOMPARE(buttonBox->standardButton(about), QDialogButtonBox::NoButton);
        QVERIFY(hasStandardIcon(about, QStyle::SP_DialogHelpButton));
        QVERIFY(!hasStandardIcon(about, QStyle::SP_DialogOkButton));
    }

    void settingsSizeIsFixed()
    {
        QtSettings dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The live preview, or the line in its place, gets at least the room
        // the scene asks for.
        QGridLayout *inner = qobject_cast<QGridLayout *>(dialog.findChild<QGroupBox *>()->layout());
        QWidget *preview = widgetAt(inner, 2, 0);
        QVERIFY(preview);
        const QSize hint = preferredSceneSize(minimumSceneSize(preview->logicalDpiX(), preview->logicalDpiY()));
        QVERIFY2(preview->width() >= hint.width() && preview->height() >= hint.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(preview->width()).arg(preview->height())));
        verifyFixedSize(dialog);
    }

    void aboutWidgetTree()
    {
        QWidget owner;
        QtAbout dialog(&owner);
        QCOMPARE(dialog.parentWidget(), &owner);
        QCOMPARE(dialog.windowFlags(), dialogFlags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));

        QGridLayout *outer = qobject_cast<QGridLayout *>(dialog.layout());
        QVERIFY(outer);
        QCOMPARE(outer->count(), 2);
        QGroupBox *groupBox = qobject_cast<QGroupBox *>(widgetAt(outer, 0, 0));
        QDialogButtonBox *buttonBox = qobject_cast<QDialogButtonBox *>(widgetAt(outer, 1, 0));
        QVERIFY(groupBox && buttonBox);
        QCOMPARE(cellOf(outer, groupBox), cell(0, 0));
        QCOMPARE(cellOf(outer, buttonBox), cell(1, 0));
        QCOMPARE(groupBox->parentWidget(), &dialog);
        QCOMPARE(buttonBox->parentWidget(), &dialog);
        QCOMPARE(groupBox->title(), QStringLiteral(" %1 ").arg(QCoreApplication::applicationName()));

        QGridLayout *inner = qobject_cast<QGridLayout *>(groupBox->layout());
        QVERIFY(inner);
        QCOMPARE(inner->count(), 6);
        for (int row = 0; row < 6; ++row) {
            QWidget *widget = widgetAt(inner, row, 0);
            QVERIFY(widget);
            QCOMPARE(cellOf(inner, widget), cell(row, 0));
            QCOMPARE(widget->parentWidget(), groupBox);
            if (row != 3) {
                QLabel *label = qobject_cast<QLabel *>(widget);
                QVERIFY2(label, qPrintable(QStringLiteral("row %1").arg(row)));
                QCOMPARE(label->alignment(), Qt::Alignment(Qt::AlignCenter));
            }
        }

        QLabel *credit = qobject_cast<QLabel *>(widgetAt(inner, 0, 0));
        QVERIFY(credit->text().startsWith(QLatin1String("Written by ")));
        QVERIFY(credit->text().size() > 11);
        QCOMPARE(credit->font().weight(), int(QFont::Bold));
        QVERIFY(!credit->font().italic());

        QLabel *publication = qobject_cast<QLabel *>(widgetAt(inner, 1, 0));
        verifyOpensInBrowser(publication);
        QVERIFY(!linkOf(publication).second.trimmed().isEmpty());

        QLabel *shader = qobject_cast<QLabel *>(widgetAt(inner, 2, 0));
        verifyOpensInBrowser(shader);
        QCOMPARE(linkOf(shader).second, QStringLiteral("Based on metaballs shader"));
        QVERIFY(linkOf(shader).first != linkOf(publication).first);

        QFrame *line = qobject_cast<QFrame *>(widgetAt(inner, 3, 0));
        QVERIFY(line);
        QCOMPARE(line->metaObject(), &QFrame::staticMetaObject);
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->frameShadow(), QFrame::Sunken);

        QLabel *quotation = qobject_cast<QLabel *>(widgetAt(inner, 4, 0));
        QCOMPARE(quotation->text(),
                 QStringLiteral("\"I prefer to live in my own little bubble of my own reality.\""));
        QVERIFY(quotation->font().italic());
        QCOMPARE(quotation->font().weight(), int(QFont::Normal));

        QLabel *attribution = qobject_cast<QLabel *>(widgetAt(inner, 5, 0));
        QVERIFY(attribution->text().startsWith(QLatin1Char('(')));
        QVERIFY(attribution->text().endsWith(QLatin1Char(')')));
        QVERIFY(attribution->text().size() > 2);
        QCOMPARE(attribution->font(), groupBox->font());

        QCOMPARE(buttonBox->orientation(), Qt::Horizontal);
        QCOMPARE(buttonBox->buttons().size(), 1);
        QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok);
        QVERIFY(ok);
        QCOMPARE(buttonBox->buttonRole(ok), QDialogButtonBox::AcceptRole);
        QVERIFY(hasStandardIcon(ok, QStyle::SP_DialogOkButton));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        verifyFixedSize(dialog);
    }

    void translatedTexts_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QSet<QString>>("lookedUp");
        QTest::addColumn<QStringList>("changed");

        const auto mark = &MarkingTranslator::mark;
        const QDate built = buildDate();
        const qint64 days = built.daysTo(QDate::currentDate());
        const QString dateForm = days == 0 ? QStringLiteral("Built today, %1")
            : days == 1 ? QStringLiteral("Built yesterday, %1") : QStringLiteral("Built on %1, %2 days ago");
        QString dateLine = mark(dateForm).arg(QLocale::system().toString(built, QStringLiteral("dddd, d MMMM yyyy")));
        if (days > 1)
            dateLine = dateLine.arg(days);
        QSet<QString> settingsLookedUp{ "Settings", dateForm, "Running on ", " using %1 threads.", "About..." };
        QStringList settingsChanged{ "title: " + mark("Settings"), "label: " + dateLine,
                                     "label: " + mark("Running on ") + QSysInfo::prettyProductName()
                                         + mark(" using %1 threads.").arg(QThread::idealThreadCount()),
                                     "button: " + mark("About...") };
        if (!expectOpenGL()) {
            settingsLookedUp << noOpenGLLine;
            settingsChanged.insert(3, "label: " + mark(noOpenGLLine));
        }
        QTest::newRow("settings") << true << "QtSettings" << settingsLookedUp << settingsChanged;

        const QString quotation = QStringLiteral("\"I prefer to live in my own little bubble of my own reality.\"");
        QTest::newRow("about")
            << false << "QtAbout" << QSet<QString>{ "About", quotation }
            << QStringList{ "title: " + mark("About"), "label: " + mark(quotation) };
    }

    // Only the intended texts pass through the translator, each whole, under
    // its class's name; titles, links and names stay as they are.
    void translatedTexts()
    {
        QFETCH(bool, settings);
        QFETCH(QString, context);
        QFETCH(QSet<QString>, lookedUp);
        QFETCH(QStringList, changed);

        MarkingTranslator translator;
        const QStringList seen = settings ? textsChangedByTranslation<QtSettings>(translator)
                                          : textsChangedByTranslation<QtAbout>(translator);
        QCOMPARE(seen, changed);
        QCOMPARE(translator.lookedUp.keys(), QList<QString>{ context });
        QCOMPARE(translator.lookedUp.value(context), lookedUp);
    }

    void okAndEscapeCloseTheSettings()
    {
        QtSettings dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(okButtonOf(&dialog), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // Each click opens a new modal About dialog, closed by its OK button and
    // deleted once closed; the settings dialog stays open throughout.
    void aboutOpensAFreshModalDialog()
    {
        QtSettings settings(nullptr);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QPushButton *aboutButton = aboutButtonOf(&settings);
        QVERIFY(aboutButton);

        QList<QPointer<QtAbout>> opened;
        for (int click = 1; click <= 2; ++click) {
            QPointer<QtAbout> about;
            bool modal = false, settingsVisible = false, earlierOneGone = true, closedByOk = false;
            QTimer poll;
            poll.setInterval(20);
            connect(&poll, &QTimer::timeout, &settings, [&] {
                QWidget *active = QApplication::activeModalWidget();
                if (!active || !active->isVisible())
                    return;
                poll.stop();
                about = qobject_cast<QtAbout *>(active);
                if (!about) {
                    active->close();
                    return;
                }
                modal = about->parentWidget() == &settings && about->isModal()
                        && about->windowModality() == Qt::ApplicationModal;
                settingsVisible = settings.isVisible();
                for (const QPointer<QtAbout> &earlier : opened)
                    earlierOneGone = earlierOneGone && earlier.isNull();
                opened << about;
                QTest::mouseClick(okButtonOf(about), Qt::LeftButton);
                closedByOk = !about->isVisible();
                if (!closedByOk)
                    about->reject();   // let the click below return all the same
            });
            poll.start();
            QTest::mouseClick(aboutButton, Qt::LeftButton);   // returns when About is closed
            poll.stop();

            QVERIFY2(!opened.isEmpty() && opened.size() == click, "no About dialog was opened");
            QVERIFY(modal);
            QVERIFY(closedByOk);
            QVERIFY(settingsVisible);
            QVERIFY(earlierOneGone);
            QVERIFY2(about.isNull(), "the closed About dialog was not deleted");
            QVERIFY(!QApplication::activeModalWidget());
            QVERIFY(settings.isVisible());
        }
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
