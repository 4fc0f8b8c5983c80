#include "dialogs/qtabout.h"

#include "dialogs/accessibility.h"
#include "dialogs/linklabel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// A centred label whose one link opens in the system's web browser.
QLabel *newLinkLabel(const QString &href, const QString &text, QWidget *parent)
{
    QLabel *label = new LinkLabel(href, text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QtAbout::QtAbout(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("About"));
    useDialogRoles();

    QGroupBox *groupBox = new QGroupBox(QStringLiteral(" ") + QCoreApplication::applicationName()
                                        + QStringLiteral(" "), this);
    // Read without the blanks that set the title off its frame.
    groupBox->setAccessibleName(QCoreApplication::applicationName());

    QLabel *creditLabel = new QLabel(QStringLiteral("Written by the Blobmere developers"), groupBox);
    creditLabel->setAlignment(Qt::AlignCenter);
    QFont creditFont = creditLabel->font();
    creditFont.setWeight(QFont::Bold);
    creditLabel->setFont(creditFont);

    // Blinn's blobby surfaces: the field model the scene's metaballs follow.
    QLabel *publicationLabel = newLinkLabel(
        QStringLiteral("https://dl.acm.org/doi/10.1145/357306.357310"),
        QStringLiteral("A Generalization of Algebraic Surface Drawing"), groupBox);
    QLabel *shaderLabel = newLinkLabel(QStringLiteral("https://www.shadertoy.com/view/ld2GRz"),
                                       QStringLiteral("Based on metaballs shader"), groupBox);

    QFrame *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    QLabel *quotationLabel = new QLabel(
        tr("\"I prefer to live in my own little bubble of my own reality.\""), groupBox);
    quotationLabel->setAlignment(Qt::AlignCenter);
    QFont quotationFont = quotationLabel->font();
    quotationFont.setStyle(QFont::StyleItalic);
    quotationLabel->setFont(quotationFont);

    QLabel *attributionLabel = new QLabel(QStringLiteral("(Anonymous)"), groupBox);
    attributionLabel->setAlignment(Qt::AlignCenter);

    QGridLayout *groupLayout = new QGridLayout(groupBox);
    groupLayout->addWidget(creditLabel);
    groupLayout->addWidget(publicationLabel);
    groupLayout->addWidget(shaderLabel);
    groupLayout->addWidget(separator);
    groupLayout->addWidget(quotationLabel);
    groupLayout->addWidget(attributionLabel);

    QDialogButtonBox *buttonBox = new QDialogButtonBox(this);
    buttonBox->addButton(QDialogButtonBox::Ok);
    QPushButton *okButton = buttonBox->button(QDialogButtonBox::Ok);
    okButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);

    QGridLayout *dialogLayout = new QGridLayout(this);
    dialogLayout->addWidget(groupBox);
    dialogLayout->addWidget(buttonBox);

    adjustSize();
    setFixedSize(size());
}

QtAbout::~QtAbout() = default;
