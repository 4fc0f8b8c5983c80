#include "dialogs/qtsettings.h"
#include "dialogs/builddate.h"
#include "dialogs/qtabout.h"
#include "platform/qtcompat.h"
#include "render/scenechoice.h"
#include "render/qtblobmere.h"
#include "render/scenesize.h"

#include "dialogprobe.h"
#include "markingtranslator.h"

#include <QtTest>
#include <QtWidgets>

#include <algorithm>

namespace {

const Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
const QString noOpenGLLine = QStringLiteral("OpenGL is not available.");

// The test runs once with OpenGL and once without (QT_XCB_GL_INTEGRATION=none).
bool expectOpenGL()
{
    return !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
}

// The dialog's label that shows text, or null.
QLabel *labelShowing(const QWidget *dialog, const QString &text)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Where widget starts, down from the top of dialog.
int top(const QWidget *widget, const QWidget *dialog)
{
    return widget->mapTo(dialog, QPoint(0, 0)).y();
}

// Each widget is visible and shown below the one before it.
void verifyTopToBottom(const QWidget *dialog, const QList<QWidget *> &widgets)
{
    for (int i = 0; i < widgets.size(); ++i) {
        QVERIFY2(widgets.at(i)->isVisible(), qPrintable(QStringLiteral("widget %1 is hidden").arg(i)));
        if (i > 0) {
            QVERIFY2(top(widgets.at(i), dialog) >= top(widgets.at(i - 1), dialog) + widgets.at(i - 1)->height(),
                     qPrintable(QStringLiteral("widget %1 is not below widget %2").arg(i).arg(i - 1)));
        }
    }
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

// The settings and About dialogs as the user sees them: what they show, in
// order, the links opening in a browser, the size fixed, only the intended
// texts translatable. Opening, closing and About's comings and goings are
// tried on the running program: tst_dialogrun (X11), tst_winesaver (wine).
class TestDialogs : public QObject
{
    Q_OBJECT

public:
    // The device pixel ratios the saver itself works with.
    static void initMain() { qtcompat::useWholeScreenScaleFactors(); }

private slots:
    // What the user reads in the settings dialog, from top to bottom: the
    // group named after the program with the build date, the system and the
    // live scene (or, without OpenGL, a line saying so); the tune's link;
    // the OK and About... buttons.
    void settingsShowTheirContentInOrder()
    {
        QtSettings dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowFlags(), dialogFlags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));

        QGroupBox *groupBox = dialog.findChild<QGroupBox *>();
        QVERIFY(groupBox);
        QCOMPARE(groupBox->title(), QStringLiteral(" %1 ").arg(QCoreApplication::applicationName()));
        QLabel *dateLabel = labelShowing(&dialog, buildDateLine(buildDate(), QDate::currentDate()));
        QLabel *systemLabel = labelShowing(&dialog, QStringLiteral("Running on %1 using %2 threads.")
                                                        .arg(QSysInfo::prettyProductName())
                                                        .arg(QThread::idealThreadCount()));
        QVERIFY(dateLabel && systemLabel);
        QCOMPARE(sceneDrawable(), expectOpenGL());
        QWidget *preview = nullptr;
        if (expectOpenGL()) {
            // A plain render widget, the only one in the dialog.
            QCOMPARE(dialog.findChildren<QtBlobmere *>().size(), 1);
            preview = dialog.findChild<QtBlobmere *>();
            QCOMPARE(preview->metaObject()->className(), "QtBlobmere");
        } else {
            // No render widget at all, which would turn the dialog black:
            // a line saying why in its place.
            QVERIFY(dialog.findChildren<QtBlobmere *>().isEmpty());
            preview = labelShowing(&dialog, noOpenGLLine);
            QVERIFY(preview);
        }
        for (QWidget *inside : { static_cast<QWidget *>(dateLabel), static_cast<QWidget *>(systemLabel), preview })
            QVERIFY(groupBox->isAncestorOf(inside));

        QLabel *linkLabel = nullptr;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (!linkOf(label).first.isEmpty())
                linkLabel = label;
        }
        QVERIFY(linkLabel);
        verifyOpensInBrowser(linkLabel);
        QCOMPARE(linkOf(linkLabel).second, QStringLiteral("\u2669 \u266a Recommended tune \u266b \u266c"));
        // The recording README credits, under a licence that lets anyone share it.
        QCOMPARE(linkOf(linkLabel).first, QUrl(QStringLiteral("https://www.youtube.com/watch?v=tM5d0G0vue0")));

        QCOMPARE(buttonBoxOf(&dialog)->buttons().size(), 2);
        QPushButton *ok = okButtonOf(&dialog);
        QPushButton *about = aboutButtonOf(&dialog);
        QVERIFY(ok && about);
        QVERIFY(hasStandardIcon(ok, QStyle::SP_DialogOkButton));
        QCOMPARE(about->text(), QStringLiteral("About..."));
        QVERIFY(hasStandardIcon(about, QStyle::SP_DialogHelpButton));
        QCOMPARE(top(about, &dialog), top(ok, &dialog));   // side by side

        verifyTopToBottom(&dialog, { dateLabel, systemLabel, preview, linkLabel, ok });
    }

    void settingsSizeIsFixed()
    {
        QtSettings dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The live preview, or the line in its place, gets at least the room
        // the scene asks for.
        QWidget *preview = expectOpenGL() ? static_cast<QWidget *>(dialog.findChild<QtBlobmere *>())
                                          : labelShowing(&dialog, noOpenGLLine);
        QVERIFY(preview);
        const QSize hint = preferredSceneSize(minimumSceneSize(preview->logicalDpiX(), preview->logicalDpiY()));
        QVERIFY2(preview->width() >= hint.width() && preview->height() >= hint.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(preview->width()).arg(preview->height())));
        verifyFixedSize(dialog);
    }

    // What the user reads in the About dialog, from top to bottom: who wrote
    // it, the publication and the shader as links, a line, the quotation and
    // whose it is; then OK.
    void aboutShowsItsContentInOrder()
    {
        QWidget owner;
        QtAbout dialog(&owner);
        QCOMPARE(dialog.parentWidget(), &owner);
        QCOMPARE(dialog.windowFlags(), dialogFlags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QGroupBox *groupBox = dialog.findChild<QGroupBox *>();
        QVERIFY(groupBox);
        QCOMPARE(groupBox->title(), QStringLiteral(" %1 ").arg(QCoreApplication::applicationName()));

        QLabel *credit = nullptr;
        QLabel *attribution = nullptr;
        QList<QLabel *> links;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->text().startsWith(QLatin1String("Written by ")) && label->text().size() > 11)
                credit = label;
            else if (label->text().size() > 2 && label->text().startsWith(QLatin1Char('('))
                     && label->text().endsWith(QLatin1Char(')')))
                attribution = label;
            else if (!linkOf(label).first.isEmpty())
                links << label;
        }
        QVERIFY(credit && attribution);
        QCOMPARE(links.size(), 2);
        std::sort(links.begin(), links.end(),
                  [&dialog](QWidget *a, QWidget *b) { return top(a, &dialog) < top(b, &dialog); });
        QLabel *publication = links.first();
        QLabel *shader = links.last();
        verifyOpensInBrowser(publication);
        QVERIFY(!linkOf(publication).second.trimmed().isEmpty());
        verifyOpensInBrowser(shader);
        QCOMPARE(linkOf(shader).second, QStringLiteral("Based on metaballs shader"));
        QVERIFY(linkOf(shader).first != linkOf(publication).first);

        QFrame *line = nullptr;
        for (QFrame *frame : dialog.findChildren<QFrame *>()) {
            if (frame->metaObject() == &QFrame::staticMetaObject && frame->frameShape() == QFrame::HLine)
                line = frame;
        }
        QVERIFY(line);
        QLabel *quotation =
            labelShowing(&dialog, QStringLiteral("\"I prefer to live in my own little bubble of my own reality.\""));
        QVERIFY(quotation);

        QCOMPARE(buttonBoxOf(&dialog)->buttons().size(), 1);
        QPushButton *ok = okButtonOf(&dialog);
        QVERIFY(ok);
        QVERIFY(hasStandardIcon(ok, QStyle::SP_DialogOkButton));

        verifyTopToBottom(&dialog, { credit, publication, shader, line, quotation, attribution, ok });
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
        } else {
            // What a screen reader says of the live preview.
            settingsLookedUp << "Live preview"
                             << "The screen saver's animated scene: soft spheres that drift and melt into one "
                                "another while the camera circles them.";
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
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
