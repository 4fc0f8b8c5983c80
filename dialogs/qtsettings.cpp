#include "app/qtsettings.h"

QtSettings::QtSettings(QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("Settings"));
}

QtSettings::~QtSettings() = default;
