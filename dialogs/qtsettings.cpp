#include "dialogs/qtsettings.h"

#include "dialogs/accessibility.h"
#include "dialogs/builddate.h"
#include "dialogs/linklabel.h"
#include "dialogs/qtabout.h"
#include "dialogs/translations.h"
#include "render/scenechoice.h"
#include "render/qtblobmere.h"
#include "render/scenesize.h"

#include <QApplication>
#include <QChar>
#include <QDate>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QThread>

namespace {

// What stands in the live preview's place when there is no OpenGL: one line
// saying so, in the room the preview would have taken.
QLabel *newNoOpenGLLabel(QWidget *parent)
{
    QLabel *label = new QLabel(QtSettings::tr("OpenGL is not available."), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumSize(preferredSceneSize(minimumSceneSize(label->logicalDpiX(), label->logicalDpiY())));
    return label;
}

} // namespace

QtSettings::QtSettings(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , livePreview(nullptr)
{
    // No close button on purpose: OK or Escape ends the dialog, and with it the run.
    setWindowTitle(tr("Settings"));
    useDialogRoles();

    QGroupBox *groupBox = new QGroupBox(QStringLiteral(" ") + QCoreApplication::applicationName()
                                        + QStringLiteral(" "), this);
    groupBox->setAccessibleName(QCoreApplication::applicationName());

    // Worked out once: a dialog left open past midnight keeps its line.
    QLabel *buildDateLabel = new QLabel(groupBox);
    buildDateLabel->setText(buildDateLine(buildDate(), QDate::currentDate()));

    const int threads = QThread::idealThreadCount();
    QLabel *systemLabel = new QLabel(tr("Running on ") + QSysInfo::prettyProductName()
                                         + tr(" using %1 threads.", nullptr, threads).arg(countText(threads)),
                                     groupBox);

    QGridLayout *groupLayout = new QGridLayout(groupBox);
    groupLayout->addWidget(buildDateLabel, 0, 0, 1, 2);
    groupLayout->addWidget(systemLabel, 1, 0, 1, 2);
    // The live preview, or a line in its place: from the start where the
    // scene cannot be drawn (a render widget without an OpenGL context
    // draws nothing, and Qt then shows the whole dialog black: no text, no
    // button to be seen, so none is made), or once the preview's context is
    // found unable to draw it.
    livePreview = chooseScene(
        nullptr,
        [this] {
            QtBlobmere *scene = new QtBlobmere(this);
            // What a screen reader says of it; it takes no focus, as a picture.
            scene->setAccessibleName(tr("Live preview"));
            scene->setAccessibleDescription(
                tr("The screen saver's animated scene: soft spheres that drift and melt into one "
                   "another while the camera circles them."));
            return scene;
        },
        [this, groupBox, groupLayout] {
            QWidget *line = newNoOpenGLLabel(groupBox);
            if (!livePreview) {
                groupLayout->addWidget(line, 2, 0, 1, 2);
                return;
            }
            delete groupLayout->replaceWidget(livePreview, line);
            livePreview->hide();
            livePreview->deleteLater();
            livePreview = nullptr;
        });
    if (livePreview)
        groupLayout->addWidget(livePreview, 2, 0, 1, 2);

    // "8bit Dungeon" by Kevin MacLeod (incompetech.com), under Creative
    // Commons Attribution: free to share, as README's credits say.
    QLabel *linkLabel = new LinkLabel(QStringLiteral("https://www.youtube.com/watch?v=tM5d0G0vue0"),
                                      QStringLiteral("%1 %2 Recommended tune %3 %4")
                                          .arg(QChar(0x2669))
                                          .arg(QChar(0x266A))
                                          .arg(QChar(0x266B))
                                          .arg(QChar(0x266C)),
                                      this);
    // The link's words without the notes, which a screen reader would spell
    // out one by one ("quarter note, eighth note").
    linkLabel->setAccessibleName(QStringLiteral("Recommended tune"));

    QDialogButtonBox *buttonBox = new QDialogButtonBox(this);
    buttonBox->addButton(QDialogButtonBox::Ok);
    QPushButton *okButton = buttonBox->button(QDialogButtonBox::Ok);
    okButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);

    QPushButton *aboutButton = new QPushButton(tr("About..."), buttonBox);
    aboutButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(aboutButton, &QPushButton::clicked, this, [this] {
        QtAbout *about = new QtAbout(this);
        about->exec();
        delete about;
    });
    buttonBox->addButton(aboutButton, QDialogButtonBox::NoRole);

    QGridLayout *dialogLayout = new QGridLayout(this);
    dialogLayout->addWidget(groupBox);
    dialogLayout->addWidget(linkLabel, 2, 0, Qt::AlignCenter);
    dialogLayout->addWidget(buttonBox);

    adjustSize();
    setFixedSize(size());
}

QtSettings::~QtSettings() = default;
